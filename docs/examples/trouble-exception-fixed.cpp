/*
 * Looks up the length of a typed month, with February fixed at 28 days; a month outside 1 to 12
 * reaches Main as an exception.
 */
#include <iostream>
#include <stdexcept>
#include <string>
#include <vantry.h>

int DaysIn(int month) {
    if (month < 1 || month > 12) {
        throw std::out_of_range("no month " + std::to_string(month));
    }
    return month == 2 ? 28 : (month == 4 || month == 6 || month == 9 || month == 11) ? 30 : 31;
}

int Main() {
    std::cout << "Month? ";
    int month;
    std::cin >> month;
    // DaysIn throws before its number is written, so month 13 prints only the Sorry line.
    try {
        std::cout << DaysIn(month) << " days" << std::endl;
    } catch (std::out_of_range &problem) {
        std::cout << "Sorry: " << problem.what() << std::endl;
    }
    return 0;
}
