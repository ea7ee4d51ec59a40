#include <iostream>
#include <vantry.h>

int Main() {
    std::cout << StringToReal("2.5") << std::endl;
    std::cout << StringToReal("2,5") << std::endl;  // a comma is not a decimal point
    return 0;
}
