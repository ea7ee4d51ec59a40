/*
 * Prints one greeting from Main, without opening a graphics window.
 */
#include <iostream>
#include <vantry.h>

int Main() {
    std::cout << "Hello!" << std::endl;
    return 0;
}
