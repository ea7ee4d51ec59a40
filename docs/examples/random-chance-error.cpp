#include <iostream>
#include <vantry.h>

int Main() {
    // A 30% chance of rain, written as a percentage instead of a fraction.
    if (RandomChance(30)) {
        std::cout << "Rain" << std::endl;
    }
    return 0;
}
