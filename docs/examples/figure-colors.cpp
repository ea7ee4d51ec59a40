// The colors every program has, each a swatch over the name to give SetPenColor.
#include <string>
#include <vantry.h>

// A rectangle with its bottom-left corner at (x, y), filled in the pen color.
void Swatch(double x, double y, double width, double height) {
    MovePen(x, y);
    StartFilledRegion(1);
    DrawLine(width, 0);
    DrawLine(0, height);
    DrawLine(-width, 0);
    DrawLine(0, -height);
    EndFilledRegion();
}

int Main() {
    SetWindowSize(6.6, 2.6);
    InitGraphics();
    SetPointSize(14);
    const std::string names[] = {"Black", "Dark Gray", "Gray", "Light Gray", "White", "Red",
                                 "Yellow", "Green", "Cyan", "Blue", "Magenta"};
    for (int i = 0; i < 11; i++) {
        const double x = 0.3 + (i % 6) * 1.05, y = i < 6 ? 1.6 : 0.35;
        SetPenColor(names[i]);
        Swatch(x, y + 0.3, 0.9, 0.55);
        SetPenColor("Black");
        MovePen(x, y + 0.3);  // An outline, so that White shows.
        DrawLine(0.9, 0);
        DrawLine(0, 0.55);
        DrawLine(-0.9, 0);
        DrawLine(0, -0.55);
        MovePen(x + 0.45 - TextStringWidth(names[i]) / 2, y + 0.08);
        DrawTextString(names[i]);
    }
    return 0;
}
