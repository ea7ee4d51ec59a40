/*
 * Draws a half-filled square, then waits in WaitForMouseDown for a press before it prints its
 * thanks.
 */
#include <iostream>
#include <vantry.h>

int Main() {
    InitGraphics();
    MovePen(3, 1.5);  // a square to click on
    StartFilledRegion(0.5);
    DrawLine(1, 0);
    DrawLine(0, 1);
    DrawLine(-1, 0);
    DrawLine(0, -1);
    EndFilledRegion();
    std::cout << "Click to go on." << std::endl;
    WaitForMouseDown();
    std::cout << "Thanks!" << std::endl;
    return 0;
}
