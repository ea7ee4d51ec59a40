// SPDX-License-Identifier: Zlib
#include <iostream>
#include <vantry.h>

int Main() {
    SetWindowSize(3, 1.5);
    InitGraphics();
    // Three lines, each wider than the one before, with round ends.
    for (int width = 1; width <= 9; width += 4) {
        SetPenWidth(width);
        MovePen(0.3, 1.4 - width * 0.09);
        DrawLine(1.2, 0);
        std::cout << "Width " << GetPenWidth() << std::endl;
    }
    // Arcs and circles take the width too; a filled region does not.
    SetPenWidth(5);
    MovePen(2.3, 0.75);
    DrawCircle(0.45);
    StartFilledRegion(0.5);
    MovePen(0.3, 0.1);
    DrawLine(1.2, 0);
    DrawLine(0, 0.3);
    DrawLine(-1.2, 0);
    DrawLine(0, -0.3);
    EndFilledRegion();
    return 0;
}
