#include <vantry.h>

int Main() {
    SetWindowSize(2, 1);
    InitGraphics();
    MovePen(0.2, 0.2);
    DrawLine(1.6, 0);  // not in a region: this line shows
    DrawLine(-0.8, 0.6);
    DrawLine(-0.8, -0.6);
    EndFilledRegion();  // no StartFilledRegion before it
    return 0;
}
