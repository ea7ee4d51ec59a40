// SPDX-License-Identifier: Zlib
// The font names of other computers, each written in the font that stands in for it here.
#include <iostream>
#include <string>
#include <vantry.h>

int Main() {
    SetWindowSize(6, 2.7);
    InitGraphics();
    const std::string names[] = {"Times", "Times New Roman", "Helvetica", "Arial", "Courier"};
    double y = 2.3;
    for (const std::string &name : names) {
        SetFont(name);
        std::cout << GetFont() << " is drawn in " << GetFontFamily() << std::endl;
        SetPointSize(20);
        MovePen(0.25, y);
        DrawTextString(name + ": Vantry draws text 0123");
        y -= 0.5;
    }
    return 0;
}
