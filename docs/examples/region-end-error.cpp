#include <vantry.h>

int Main() {
    InitGraphics();
    MovePen(1, 1);
    DrawLine(1, 0);
    EndFilledRegion();  // no StartFilledRegion before it
    return 0;
}
