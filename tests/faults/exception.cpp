// SPDX-License-Identifier: Zlib
// An exception that nothing catches, thrown two calls down.
#include <iostream>
#include <stdexcept>
#include <vantry.h>

int MarkOf(int student) {
    if (student > 2) throw std::runtime_error("no such student");
    return 50 + student;
}

void Show(int student) {
    std::cout << "mark " << MarkOf(student) << std::endl;
}

int Main() {
    Show(1);
    Show(3);
    return 0;
}
