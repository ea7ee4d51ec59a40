/*
 * Circles three mouse presses in turn, starting each arc one radius (0.1) right of the press.
 */
#include <iostream>
#include <vantry.h>

int Main() {
    InitGraphics();
    for (int i = 1; i <= 3; i++) {
        WaitForMouseDown();
        std::cout << "Press " << i << std::endl;
        MovePen(GetMouseX() + 0.1, GetMouseY());
        DrawArc(0.1, 0, 360);
    }
    return 0;
}
