#include <iostream>
#include <vantry.h>

int Main() {
    InitGraphics();
    std::cout << "Click to go on." << std::endl;
    WaitForMouseDown();
    std::cout << "Thanks!" << std::endl;
    return 0;
}
