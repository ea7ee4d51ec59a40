#include <vantry.h>

int Main() {
    InitGraphics();
    MovePen(0.5, 1);
    DrawLine(6, 0);  // the ground
    // A filled square on it, drawn with the pen moved to each corner: a mistake.
    StartFilledRegion(1);
    MovePen(1, 1);
    DrawLine(2, 0);
    MovePen(3, 1);
    DrawLine(0, 2);
    EndFilledRegion();
    return 0;
}
