// SPDX-License-Identifier: Zlib
// Fast input and output, as competitive programmers write it, then a crash: what the streams
// hold in their own buffers goes out before the report.
#include <iostream>
#include <vector>
#include <vantry.h>

int Main() {
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);
    std::vector<int> counts(4);
    std::cout << "counted";
    std::cerr << "warning: ";
    counts[4]++;
    return 0;
}
