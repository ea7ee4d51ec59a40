#include <iostream>
#include <vantry.h>

int Main() {
    std::cout << StringToInteger("12") << std::endl;
    std::cout << StringToInteger("3.5") << std::endl;  // not a whole number
    return 0;
}
