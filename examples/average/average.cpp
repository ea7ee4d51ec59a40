// SPDX-License-Identifier: Zlib
// Reads numbers, one a line, until an empty line, then says how many there were, their average
// and the largest. Something that is not a number stops the program with an error line, as
// StringToReal reports it: try typing "ten".
#include <iostream>
#include <string>
#include <vector>
#include <vantry.h>

int Main() {
    std::cout << "Type numbers, one a line, and an empty line to finish." << std::endl;
    std::vector<double> numbers;
    std::string line;
    while (true) {
        std::cout << "Number " << numbers.size() + 1 << "? ";
        if (!std::getline(std::cin, line) || line.empty()) {
            break;
        }
        numbers.push_back(StringToReal(line));
    }
    if (numbers.empty()) {
        std::cout << "No numbers, no average." << std::endl;
        return 0;
    }

    double sum = 0;
    double largest = numbers[0];
    for (double number : numbers) {
        sum += number;
        if (number > largest) {
            largest = number;
        }
    }
    std::cout << "You typed " << numbers.size() << " numbers." << std::endl;
    std::cout << "Their average is " << RealToString(sum / numbers.size()) << "." << std::endl;
    std::cout << "The largest is " << RealToString(largest) << "." << std::endl;
    return 0;
}
