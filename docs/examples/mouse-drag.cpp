#include <iostream>
#include <vantry.h>

int Main() {
    InitGraphics();
    SetPenColor("Blue");
    while (!MouseButtonIsDown()) {
        Pause(0.02);  // look again every 1/50 of a second
    }
    MovePen(GetMouseX(), GetMouseY());
    std::cout << "Pressed at " << GetMouseX() << ", " << GetMouseY() << std::endl;
    while (MouseButtonIsDown()) {  // a line follows the pointer while the button is held
        DrawLine(GetMouseX() - GetCurrentX(), GetMouseY() - GetCurrentY());
        Pause(0.02);
    }
    std::cout << "Let go at " << GetMouseX() << ", " << GetMouseY() << std::endl;
    return 0;
}
