// SPDX-License-Identifier: Zlib
// One past the end: the loop runs while i <= size.
#include <iostream>
#include <vector>
#include <vantry.h>

int Sum(const std::vector<int> &marks) {
    int total = 0;
    for (size_t i = 0; i <= marks.size(); ++i) total += marks[i];
    return total;
}

int Main() {
    std::vector<int> marks = {7, 9, 5};
    std::cout << "total " << Sum(marks) << std::endl;
    return 0;
}
