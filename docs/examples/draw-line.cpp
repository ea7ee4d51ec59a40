#include <iostream>
#include <vantry.h>

int Main() {
    SetWindowSize(3, 2);
    InitGraphics();
    // A triangle: each line starts where the last one ended.
    MovePen(0.5, 0.5);
    DrawLine(2, 0);
    DrawLine(-1, 1);
    DrawLine(-1, -1);
    std::cout << "The pen is back at " << GetCurrentX() << ", " << GetCurrentY() << std::endl;

    // A flag pole: MovePen moves without drawing.
    MovePen(1.5, 1.5);
    DrawLine(0, 0.4);
    DrawLine(0.3, -0.1);
    DrawLine(-0.3, -0.1);
    std::cout << "Now it is at " << GetCurrentX() << ", " << GetCurrentY() << std::endl;
    return 0;
}
