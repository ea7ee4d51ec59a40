// SPDX-License-Identifier: Zlib
// A student program that ends the application the way ExitGraphics and Quit do, with a line
// written but not flushed: the line must reach standard output and the status must be 0.
#include <iostream>
#include <vantry.h>

#include "shell/startup.h"  // Internal: declares TerminateApp.

int Main() {
    std::cout << "terminating\n";
    vantry::shell::TerminateApp();  // Internal: ends the application.
    std::cout << "TerminateApp returned\n";
    return 0;
}
