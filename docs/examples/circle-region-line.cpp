#include <vantry.h>

int Main() {
    SetWindowSize(2, 1);
    InitGraphics();
    StartFilledRegion(1);
    MovePen(1, 0.5);
    DrawCircle(0.3);
    DrawLine(0.5, 0);  // the pen is at the circle's centre, not on its edge
    EndFilledRegion();
    return 0;
}
