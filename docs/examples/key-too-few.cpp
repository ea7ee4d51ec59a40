/*
 * Joins the results of three WaitForKey calls, printing the word after each.
 */
#include <iostream>
#include <string>
#include <vantry.h>

int Main() {
    InitGraphics();
    std::string word;
    for (int i = 1; i <= 3; i++) {
        word += WaitForKey();
        std::cout << "So far: " << word << std::endl;
    }
    return 0;
}
