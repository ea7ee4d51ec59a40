#include <iostream>
#include <vantry.h>

int Main() {
    InitGraphics();
    // A staircase that grows one step every half second.
    MovePen(0.5, 0.5);
    for (int step = 1; step <= 5; step++) {
        DrawLine(0, 0.6);
        DrawLine(1.2, 0);
        std::cout << "Step " << step << std::endl;
        Pause(0.5);  // shows the drawing so far, then waits
    }
    return 0;
}
