// SPDX-License-Identifier: Zlib
#include <iostream>
#include <vantry.h>

// A circle, a slanted line and a word: on the left as they are at first, on the right smoothed.
void Sampler(double x) {
    MovePen(x + 0.35, 1.0);
    DrawCircle(0.3);
    MovePen(x + 0.05, 0.15);
    DrawLine(1.2, 0.3);
    MovePen(x + 0.8, 0.85);
    DrawTextString("Aa");
}

int Main() {
    SetWindowSize(3, 1.5);
    InitGraphics();
    SetPenWidth(2);
    SetPointSize(20);
    Sampler(0.1);
    SetSmoothing(true);
    Sampler(1.6);
    std::cout << "Smoothing: " << (GetSmoothing() ? "on" : "off") << std::endl;
    return 0;
}
