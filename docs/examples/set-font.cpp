/*
 * Selects a font twice by name and prints GetFont after each call, then draws text with the font
 * that is left.
 */
#include <iostream>
#include <vantry.h>

int Main() {
    SetWindowSize(3, 1);
    InitGraphics();
    SetPointSize(20);
    SetFont("dejavu serif");  // any case
    std::cout << "Font: " << GetFont() << std::endl;
    SetFont("Fancy Script");  // no such font: nothing changes
    std::cout << "Font: " << GetFont() << std::endl;
    MovePen(0.2, 0.4);
    DrawTextString("Still serif");
    return 0;
}
