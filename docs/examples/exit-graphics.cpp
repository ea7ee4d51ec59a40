/*
 * Draws one line, reports it, then ends through ExitGraphics instead of by returning from Main.
 */
#include <iostream>
#include <vantry.h>

int Main() {
    SetWindowSize(2, 1);
    InitGraphics();
    MovePen(0.5, 0.5);
    DrawLine(1, 0);
    std::cout << "Line drawn, stopping now." << std::endl;
    ExitGraphics();  // the program ends here
    std::cout << "This line is never written." << std::endl;
    return 0;
}
