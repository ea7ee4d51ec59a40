// SPDX-License-Identifier: Zlib
// A crash while the program holds the dynamic loader's lock (inside dl_iterate_phdr): finding
// the student's lines needs that lock, so the report ends without them, in bounded time.
#include <link.h>

#include <iostream>
#include <vantry.h>

static int *volatile nowhere = nullptr;

static int Visit(dl_phdr_info *, size_t, void *) {
    return *nowhere;
}

int Main() {
    std::cout << "visiting" << std::endl;
    return dl_iterate_phdr(Visit, nullptr);
}
