// SPDX-License-Identifier: Zlib
// An exception that leaves a thread of the program's own.
#include <iostream>
#include <stdexcept>
#include <thread>
#include <vantry.h>

void Work() {
    throw std::logic_error("worker failed");
}

int Main() {
    std::thread worker(Work);
    worker.join();
    return 0;
}
