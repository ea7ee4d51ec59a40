#include <vantry.h>

int Main() {
    SetWindowSize(2, 1);
    InitGraphics();
    // Two squares in one region: the second one cannot be part of the same outline.
    StartFilledRegion(1);
    MovePen(0.2, 0.2);
    DrawLine(0.6, 0);
    DrawLine(0, 0.6);
    DrawLine(-0.6, 0);
    DrawLine(0, -0.6);
    MovePen(1.2, 0.2);  // the pen leaves the outline...
    DrawLine(0.6, 0);   // ...so this line cannot go on from it
    EndFilledRegion();
    return 0;
}
