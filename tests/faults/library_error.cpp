// SPDX-License-Identifier: Zlib
// A number in words, where the library wants digits.
#include <iostream>
#include <vantry.h>

int Main() {
    std::cout << "reading" << std::endl;
    double price = StringToReal("twelve");
    std::cout << price << std::endl;
    return 0;
}
