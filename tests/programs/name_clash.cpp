// SPDX-License-Identifier: Zlib
// A student program that happens to define a function with the same name as one of the
// library's own. The library must keep using its own: the console still gets its menus, and
// with them Quit's Ctrl+Q.
#include <iostream>
#include <string>
#include <vantry.h>

void CreateMenus() {}

int Main() {
    std::cout << "type a line:" << std::endl;
    std::string line;
    std::getline(std::cin, line);
    return 0;
}
