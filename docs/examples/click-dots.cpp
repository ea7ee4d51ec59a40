#include <iostream>
#include <vantry.h>

int Main() {
    InitGraphics();
    std::cout << "Click three times in the window." << std::endl;
    for (int i = 1; i <= 3; i++) {
        WaitForMouseDown();
        WaitForMouseUp();  // a click is a press, then a release
        double x = GetMouseX(), y = GetMouseY();
        std::cout << "Click " << i << " at " << x << ", " << y << std::endl;
        MovePen(x + 0.1, y);  // a filled circle around the click
        StartFilledRegion(1);
        DrawArc(0.1, 0, 360);
        EndFilledRegion();
    }
    return 0;
}
