/*
 * Reads a whole line, converts it with StringToInteger and prints that many stars.
 */
#include <iostream>
#include <string>
#include <vantry.h>

int Main() {
    std::string line;
    std::cout << "How many stars? ";
    std::getline(std::cin, line);
    int stars = StringToInteger(line);
    std::cout << std::string(stars, '*') << std::endl;
    return 0;
}
