// SPDX-License-Identifier: Zlib
// The smallest Vantry program: one line of output, and a number read back from text.
#include <iostream>
#include <vantry.h>

int Main() {
    std::cout << "Hello from Vantry, " << StringToInteger(" 41 ") + 1 << " times over." << std::endl;
    return 0;
}
