// SPDX-License-Identifier: Zlib
// The classic first menu: read a choice, act on it, and leave with exit(0) on the last one (or
// quick_exit(3), on a choice no menu shows).
#include <cstdlib>
#include <iostream>
#include <vantry.h>

int Main() {
    while (true) {
        std::cout << "1) Hello  2) Quit: ";
        int choice = 0;
        if (!(std::cin >> choice)) return 1;
        if (choice == 1) std::cout << "Hello!" << std::endl;
        if (choice == 2) {
            std::cout << "Goodbye!" << std::endl;
            std::exit(0);
        }
        if (choice == 9) {
            std::cout << "Quickly!";
            std::quick_exit(3);
        }
    }
}
