#include <vantry.h>

int Main() {
    InitGraphics();
    StartFilledRegion(1);
    MovePen(1, 1);
    DrawLine(1, 0);
    StartFilledRegion(0.5);  // the first region has not ended yet
    return 0;
}
