// SPDX-License-Identifier: Zlib
// A check of the program's own that fails.
#include <cassert>
#include <iostream>
#include <vantry.h>

int Main() {
    int age = -4;
    std::cout << "checking" << std::endl;
    assert(age >= 0);
    return 0;
}
