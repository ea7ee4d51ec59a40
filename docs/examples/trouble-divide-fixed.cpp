/*
 * Averages typed marks in whole numbers, dividing only when the count is above 0: marks 7 and 8
 * give 15 / 2 = 7.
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
    if (count > 0) {
        std::cout << "The average is " << total / count << std::endl;
    } else {
        std::cout << "No marks, no average." << std::endl;
    }
    return 0;
}
