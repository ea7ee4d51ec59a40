/*
 * Ends the program with exit status 3 from inside Main, through std::exit.
 */
#include <cstdlib>
#include <iostream>
#include <vantry.h>

int Main() {
    std::cout << "Stopping early." << std::endl;
    std::exit(3);
    std::cout << "This line is never written." << std::endl;
    return 0;
}
