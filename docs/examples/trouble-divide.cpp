/*
 * Sums the typed marks, then divides in whole numbers, which drops the fraction: 7 and 8 average
 * to 7.
 */
#include <iostream>
#include <vantry.h>

int Main() {
    int count, total = 0;
    std::cout << "How many marks? ";
    std::cin >> count;
    for (int i = 1; i <= count; i++) {
        int mark;
        std::cout << "Mark " << i << ": ";
        std::cin >> mark;
        total += mark;
    }
    int average = total / count;
    std::cout << "The average is " << average << std::endl;
    return 0;
}
