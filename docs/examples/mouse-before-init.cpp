/*
 * Asks for the mouse position without having opened a graphics window.
 */
#include <iostream>
#include <vantry.h>

int Main() {
    std::cout << "Where is the mouse?" << std::endl;
    std::cout << GetMouseX() << std::endl;  // before InitGraphics
    return 0;
}
