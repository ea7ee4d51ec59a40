#include <iostream>
#include <vantry.h>

// A line across the window at height y, with a name at its right end.
void Guide(double y, std::string name) {
    MovePen(0.1, y);
    DrawLine(2.4, 0);
    SetPointSize(10);
    DrawTextString(" " + name);
    SetPointSize(48);
}

int Main() {
    SetWindowSize(3.5, 1.25);
    InitGraphics();
    SetPointSize(48);
    double baseline = 0.4;
    std::cout << "Ascent " << GetFontAscent() << ", descent " << GetFontDescent()
              << ", height " << GetFontHeight() << " inches" << std::endl;
    Guide(baseline + GetFontAscent(), "ascent");
    Guide(baseline - GetFontDescent(), "descent");
    SetPenColor("Blue");
    Guide(baseline, "baseline");
    SetPenColor("Black");
    MovePen(0.2, baseline);
    DrawTextString("Ship");
    return 0;
}
