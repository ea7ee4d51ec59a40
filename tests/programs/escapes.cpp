// SPDX-License-Identifier: Zlib
// What students copy from the web to color and clear their console: colors and bold, a window
// title, backspaces, the bell, a progress line erased after a carriage return, a clear by the clear
// command and one by its escape sequences. It waits for a line after each part, so that the test
// can read the console then.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vantry.h>

namespace {

void WaitForALine(const char *prompt) {
    std::string line;
    std::cout << prompt << std::flush;
    std::getline(std::cin, line);
}

}  // namespace

int Main() {
    std::cout << "before the clear command" << std::endl;
    if (std::system("clear") != 0) std::cout << "the clear command failed" << std::endl;
    std::cout << "\033]0;Escapes\007";
    std::cout << "\033[31mred\033[0m, \033[1mbold\033[22m and plain" << std::endl;
    std::cout << "abc\bX" << std::endl;
    std::cout << "50%\b\b\b75%" << std::endl;
    std::cout << "bell\a rung" << std::endl;
    std::cout << "downloading 10%" << std::flush << "\rdone\033[K" << std::endl;
    WaitForALine("type a line: ");

    std::cout << "\033[2J\033[1;1H";
    for (int row = 0; row < 3; ++row) std::cout << "\033[1;31m" << std::string(40, 'M') << "\033[0m" << std::endl;
    WaitForALine("cleared: ");
    return 0;
}
