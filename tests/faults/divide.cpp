// SPDX-License-Identifier: Zlib
// An average of no numbers: the count read is 0.
#include <iostream>
#include <vantry.h>

int Main() {
    int total = 0, count = 0;
    std::cout << "How many marks? ";
    std::cin >> count;
    for (int i = 0; i < count; ++i) total += 10;
    std::cout << "Average: " << total / count << std::endl;
    return 0;
}
