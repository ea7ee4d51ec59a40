#include <vantry.h>

int Main() {
    SetWindowSize(2, 1);
    InitGraphics();
    MovePen(1.3, 0.5);
    DrawArc(0.3, 0, 360);  // a circle's edge
    StartFilledRegion(50);  // half filled is 0.5, not 50
    DrawArc(0.3, 0, 360);
    EndFilledRegion();
    return 0;
}
