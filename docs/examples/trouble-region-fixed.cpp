#include <vantry.h>

int Main() {
    InitGraphics();
    MovePen(0.5, 1);
    DrawLine(6, 0);  // the ground
    // The square's outline in one go: each line starts where the one before ended.
    MovePen(1, 1);
    StartFilledRegion(1);
    DrawLine(2, 0);
    DrawLine(0, 2);
    DrawLine(-2, 0);
    DrawLine(0, -2);
    EndFilledRegion();
    return 0;
}
