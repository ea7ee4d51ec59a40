#include <iostream>
#include <vantry.h>

int Main() {
    SetWindowSize(3, 1);
    InitGraphics();
    // A wave: half circles up (clockwise) and down (counter-clockwise) in turn.
    MovePen(0.25, 0.5);
    for (int i = 0; i < 3; i++) {
        DrawArc(0.2, 180, -180);  // over the top
        DrawArc(0.2, 180, 180);   // under the bottom
    }
    std::cout << "The pen ends at " << GetCurrentX() << ", " << GetCurrentY() << std::endl;
    return 0;
}
