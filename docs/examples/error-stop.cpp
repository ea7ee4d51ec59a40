/*
 * Reads an age and passes a negative one to Error before working out next year's.
 */
#include <iostream>
#include <vantry.h>

int Main() {
    int age;
    std::cout << "How old are you? ";
    std::cin >> age;
    if (age < 0) {
        Error("an age cannot be negative");
    }
    std::cout << "Next year you will be " << age + 1 << "." << std::endl;
    return 0;
}
