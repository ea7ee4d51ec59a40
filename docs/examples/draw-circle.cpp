#include <vantry.h>

int Main() {
    SetWindowSize(3, 2);
    InitGraphics();
    // A target: circles of growing radius, all round the pen at (1, 1).
    MovePen(1, 1);
    for (double r = 0.2; r < 0.9; r += 0.2) DrawCircle(r);

    // A filled disc: one circle in a region.
    SetPenColor("Crimson");
    StartFilledRegion(1);
    DrawCircle(0.1);
    EndFilledRegion();

    // Shapes in one region are outlines of their own: a circle inside a square leaves a hole.
    SetPenColor("DarkOrange");
    StartFilledRegion(1);
    MovePen(2, 0.5);
    DrawRectangle(0.8, 0.8);
    MovePen(2.4, 0.9);
    DrawCircle(0.25);
    EndFilledRegion();
    return 0;
}
