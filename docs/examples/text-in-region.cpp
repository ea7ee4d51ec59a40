#include <vantry.h>

int Main() {
    SetWindowSize(2, 1);
    InitGraphics();
    StartFilledRegion(0.25);
    MovePen(0.2, 0.2);
    DrawLine(1.6, 0);
    DrawLine(0, 0.6);
    DrawTextString("Sale");  // text cannot be part of an outline
    return 0;
}
