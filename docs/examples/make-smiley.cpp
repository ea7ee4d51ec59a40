// Draws a smiling face in a window one inch square. Its picture is Pictures/smiley.png,
// the picture the other examples in this section draw.
#include <vantry.h>

void Disc(double x, double y, double r) {  // a filled circle with its centre at (x, y)
    MovePen(x + r, y);
    StartFilledRegion(1);
    DrawArc(r, 0, 360);
    EndFilledRegion();
}

int Main() {
    SetWindowSize(1, 1);
    InitGraphics();
    SetPenColor("Yellow");
    Disc(0.5, 0.5, 0.45);
    SetPenColor("Black");
    MovePen(0.95, 0.5);
    DrawArc(0.45, 0, 360);  // the outline
    Disc(0.35, 0.62, 0.06);
    Disc(0.65, 0.62, 0.06);
    MovePen(0.25, 0.4);
    DrawArc(0.25, 180, 180);  // the smile
    return 0;
}
