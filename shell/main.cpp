// SPDX-License-Identifier: Zlib
// The process entry of every hosted program. Linked into each program by vantry_add_program,
// not into the library, so that test programs can bring their own main.
// May use: every part of the library (the top layer).
#include "shell/startup.h"

int main(int argc, char **argv) {
    vantry::shell::CustomApplicationMain(argc, argv);
}
