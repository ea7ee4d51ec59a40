/*
 * Writes three rows of text and prints the font, size and style before and after. Each setting
 * holds until it is changed, and DrawTextString leaves the pen where its text ends.
 */
#include <iostream>
#include <vantry.h>

int Main() {
    SetWindowSize(3, 1.5);
    InitGraphics();
    std::cout << GetFont() << ", size " << GetPointSize() << ", style " << GetStyle() << std::endl;
    MovePen(0.2, 1.2);
    DrawTextString("Plain text at size 10.");

    SetFont("DejaVu Serif");
    SetPointSize(24);
    MovePen(0.2, 0.75);
    DrawTextString("Serif ");
    SetStyle(1);  // bold
    DrawTextString("bold");  // goes on where the last text ended

    SetFont("DejaVu Sans Mono");
    SetPointSize(16);
    // Without this the bold would carry over into the new font.
    SetStyle(0);  // plain again
    MovePen(0.2, 0.25);
    DrawTextString("Mono: all letters as wide");
    std::cout << GetFont() << ", size " << GetPointSize() << ", style " << GetStyle() << std::endl;
    return 0;
}
