/*
 * Reads a whole line as the name, then sums integers and prints the total.
 */
#include <iostream>
#include <string>
#include <vantry.h>

int Main() {
    std::string name;
    std::cout << "What is your name? ";
    std::getline(std::cin, name);
    int total = 0, n;
    std::cout << "Type numbers, then Ctrl+D: ";
    // Stops at end of input, or at a word such as abc.
    while (std::cin >> n) {
        total += n;
    }
    std::cout << "Thank you, " << name << ". The total is " << total << "." << std::endl;
    if (total > 100) {
        std::cerr << "That is more than 100!" << std::endl;  // red in the console
    }
    return 0;
}
