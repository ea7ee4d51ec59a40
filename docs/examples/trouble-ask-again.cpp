#include <iostream>
#include <string>
#include <vantry.h>

// Asks until the answer is a whole number.
int GetInteger(std::string prompt) {
    while (true) {
        std::string line;
        std::cout << prompt;
        if (!std::getline(std::cin, line)) {
            Error("no answer was typed");  // the input ended (Ctrl+D)
        }
        try {
            return StringToInteger(line);
        } catch (ErrorException &) {
            std::cout << "Please type a whole number, such as 5." << std::endl;
        }
    }
}

int Main() {
    int stars = GetInteger("How many stars? ");
    std::cout << std::string(stars, '*') << std::endl;
    return 0;
}
