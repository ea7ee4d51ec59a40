// SPDX-License-Identifier: Zlib
// The program of console_vs_terminal.sh, built twice from this one source: as a student program
// (console_flood, in the console window) and as a plain one (terminal_flood, in a terminal).
// FLOOD_LINES=N (2,000,000 unless set) prints the numbers 1 to N, one a line, through std::cout
// as a student writes them; FLOOD_SPIN=1 instead rewrites one line in place ("\r" and a
// counter of seven digits) until it is stopped, so that typed keys stay on screen beside it. FLOOD_DONE=FILE: once the last line is written, FILE gets the peak resident
// kilobytes of this process so far (VmHWM), the figure of the terminal's child.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <string>

#include "bench/peak_memory.h"

int Main() {
    if (const char *spin = std::getenv("FLOOD_SPIN"); spin && std::string(spin) == "1") {
        for (long i = 0;; i = (i + 1) % 10000000) std::cout << '\r' << std::setw(7) << std::setfill('0') << i;
    }
    const char *setting = std::getenv("FLOOD_LINES");
    const long lines = setting ? std::atol(setting) : 2000000;
    for (long i = 1; i <= lines; i++) std::cout << i << '\n';
    std::cout.flush();
    if (const char *done = std::getenv("FLOOD_DONE")) {
        std::ofstream(done) << PeakResidentKilobytes() << '\n';
    }
    return 0;
}
