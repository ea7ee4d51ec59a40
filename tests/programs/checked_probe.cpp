// SPDX-License-Identifier: Zlib
// A student program built as a checked build (VANTRY_CHECKED), for the console window's test:
// PROBE chooses the mistake.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vantry.h>

static volatile int two = 2;  // A length the compiler cannot see, as the program's input would be.

int Last(const int *values, int count) {
    return values[count];
}

int *Kept() {
    return new int[8];
}

int Main() {
    const char *probe = std::getenv("PROBE");
    const std::string what = probe ? probe : "";
    std::cout << "before" << std::endl;
    if (what == "overflow") {
        int *values = new int[2]{1, 2};
        const int last = Last(values, two);
        delete[] values;
        return last;
    }
    if (what == "leak") {
        int *kept = Kept();
        kept[0] = 1;
        kept = nullptr;
    }
    return 0;
}
