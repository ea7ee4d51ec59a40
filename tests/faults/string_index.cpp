// SPDX-License-Identifier: Zlib
// A letter of a name that is shorter than the program thinks.
#include <iostream>
#include <string>
#include <vantry.h>

int Main() {
    std::string name = "Ada";
    std::cout << "Initials: " << name[0];
    std::cout << name[5] << std::endl;
    return 0;
}
