#include <iostream>
#include <vantry.h>

int Main() {
    SetCoordinateSystem("screen");  // pixels from the top-left corner
    SetWindowSize(300, 200);        // so this is 300 x 200 pixels
    InitGraphics();
    std::cout << "System: " << GetCoordinateSystem() << std::endl;
    std::cout << "Window: " << GetWindowWidth() << " x " << GetWindowHeight() << " pixels" << std::endl;

    // A staircase going down: y grows downwards in "screen".
    MovePen(20, 20);
    for (int step = 0; step < 5; step++) {
        DrawLine(50, 0);
        DrawLine(0, 30);
    }
    return 0;
}
