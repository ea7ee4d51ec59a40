#include <iostream>
#include <vantry.h>

int Main() {
    InitGraphics();
    WaitForMouseDown();
    MovePen(GetMouseX() + 0.2, GetMouseY());  // a ring where the button went down
    DrawArc(0.2, 0, 360);
    std::cout << "Pressed: now let go." << std::endl;
    WaitForMouseUp();
    std::cout << "Let go." << std::endl;
    return 0;
}
