// SPDX-License-Identifier: Zlib
// A student program for the console window's tests: what it does is chosen by the PROBE variable.
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vantry.h>

namespace {

void EchoOneLine() {
    std::string line;
    std::cout << "type a line: " << std::flush;
    std::getline(std::cin, line);
    std::cout << "[" << line << "] " << line.size() << " bytes" << std::endl;
}

}  // namespace

int Main() {
    const char *probe = std::getenv("PROBE");
    const std::string what = probe ? probe : "";
    if (what == "utf8") {
        std::cout << "caf\xC3\xA9 \xE2\x82\xAC \xC3\xBC" << std::endl;
        std::cout << "split \xE2\x82" << std::flush;  // The rest of the character comes later.
        std::cout << "\xAC, Latin-1 caf\xE9" << std::endl;
        std::cerr << "\xC5\x82\xC3\xB3\x64\xC5\xBA on the error stream" << std::endl;
        EchoOneLine();
    } else if (what == "carriage-return") {
        std::cout << "line\r\n" << "next\r\n";
        for (int i = 0; i <= 100; i += 5) std::cout << "\r" << i << "%" << std::flush;
        std::cout << "\nwide line\rX\n";
        EchoOneLine();
    } else if (what == "long-line") {
        std::cout << std::string(1000000, 'x') << std::endl;
        EchoOneLine();
        EchoOneLine();
    } else if (what == "runaway") {
        // The endless loop of a beginner, for a few seconds; then it waits, so that the
        // transcript can be read.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(std::getenv("SECONDS_TO_RUN")));
        long i = 0;
        while (std::chrono::steady_clock::now() < end) {
            for (int k = 0; k < 1000; ++k) std::cout << i++ << std::endl;
        }
        std::cout << "stopped after " << i << std::endl;
        EchoOneLine();
    } else if (what == "echo") {
        EchoOneLine();
    } else if (what == "tools") {
        // For zoom, find and save: a red line to measure, a word twice in two cases, a character
        // beyond ASCII.
        std::cerr << "measured in red: caf\xC3\xA9" << std::endl;
        std::cout << "apple pie\nApple tart" << std::endl;
        EchoOneLine();
    }
    return 0;
}
