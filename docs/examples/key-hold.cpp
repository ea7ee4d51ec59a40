#include <iostream>
#include <vantry.h>

int Main() {
    InitGraphics();
    SetPenColor("Blue");
    MovePen(0.5, 1);
    while (!KeyIsDown("Space")) {  // Space stops
        if (KeyIsDown("Right")) {
            DrawLine(0.05, 0);  // a little further while the key is held
        }
        if (KeyIsDown("Up")) {
            DrawLine(0, 0.05);
        }
        Pause(0.02);  // look again every 1/50 of a second
    }
    std::cout << "Stopped at " << GetCurrentX() << ", " << GetCurrentY() << std::endl;
    return 0;
}
