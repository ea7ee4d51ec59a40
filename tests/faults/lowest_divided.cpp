// SPDX-License-Identifier: Zlib
// The lowest int divided by -1: a result that does not fit, which the processor stops as it
// stops a division by zero, though nothing here is zero.
#include <climits>
#include <iostream>
#include <vantry.h>

int Main() {
    int lowest = INT_MIN, divisor = 0;
    std::cout << "Divisor? ";
    std::cin >> divisor;
    std::cout << lowest / divisor << std::endl;
    return 0;
}
