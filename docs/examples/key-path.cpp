/*
 * Draws a path from (1, 1) in half-inch steps, one for each arrow key pressed, until Escape. Other
 * keys are only printed.
 */
#include <iostream>
#include <string>
#include <vantry.h>

int Main() {
    InitGraphics();
    std::cout << "Arrow keys draw, Escape stops." << std::endl;
    MovePen(1, 1);
    // Read before the loop, so that pressing Escape first draws nothing.
    std::string key = WaitForKey();
    while (key != "Escape") {
        if (key == "Left") {
            DrawLine(-0.5, 0);
        } else if (key == "Right") {
            DrawLine(0.5, 0);
        } else if (key == "Up") {
            DrawLine(0, 0.5);
        } else if (key == "Down") {
            DrawLine(0, -0.5);
        } else {
            std::cout << "Not an arrow: " << key << std::endl;
        }
        key = WaitForKey();  // the next key pressed
    }
    std::cout << "Stopped at " << GetCurrentX() << ", " << GetCurrentY() << std::endl;
    return 0;
}
