#include <iostream>
#include <vantry.h>

int Main() {
    SetWindowSize(3, 1.5);
    InitGraphics();
    // A solid black square.
    StartFilledRegion(1);
    MovePen(1, 0.25);
    DrawLine(1, 0);
    DrawLine(0, 1);
    DrawLine(-1, 0);
    DrawLine(0, -1);
    EndFilledRegion();

    // Lines drawn in erase mode clear the pixels to white.
    SetEraseMode(true);
    std::cout << "Erase mode: " << (GetEraseMode() ? "on" : "off") << std::endl;
    MovePen(0.5, 0.75);
    DrawLine(2, 0);
    MovePen(1.5, 0.1);
    DrawLine(0, 1.3);
    SetEraseMode(false);
    std::cout << "Erase mode: " << (GetEraseMode() ? "on" : "off") << std::endl;
    return 0;
}
