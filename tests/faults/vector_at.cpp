// SPDX-License-Identifier: Zlib
// at() past the end: the standard library throws.
#include <iostream>
#include <vector>
#include <vantry.h>

int Main() {
    std::vector<int> marks(3);
    std::cout << marks.at(10) << std::endl;
    return 0;
}
