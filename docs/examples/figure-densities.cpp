// The five densities of a filled region, side by side: StartFilledRegion(density) with each.
#include <vantry.h>

// A square with its bottom-left corner at (x, y): filled, then outlined so that 0 shows too.
void Square(double x, double y, double size, double density) {
    MovePen(x, y);
    SetPenColor("Blue");
    StartFilledRegion(density);
    DrawLine(size, 0);
    DrawLine(0, size);
    DrawLine(-size, 0);
    DrawLine(0, -size);
    EndFilledRegion();
    SetPenColor("Black");
    DrawLine(size, 0);
    DrawLine(0, size);
    DrawLine(-size, 0);
    DrawLine(0, -size);
}

int Main() {
    SetWindowSize(6.5, 2);
    InitGraphics();
    SetPointSize(16);
    const double densities[] = {0, 0.25, 0.5, 0.75, 1};
    const char *labels[] = {"0", "0.25", "0.5", "0.75", "1"};
    for (int i = 0; i < 5; i++) {
        const double x = 0.35 + i * 1.25;
        Square(x, 0.6, 1.0, densities[i]);
        MovePen(x + 0.5 - TextStringWidth(labels[i]) / 2, 0.25);
        DrawTextString(labels[i]);
    }
    return 0;
}
