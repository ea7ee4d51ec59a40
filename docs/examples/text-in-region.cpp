#include <vantry.h>

int Main() {
    InitGraphics();
    StartFilledRegion(1);
    MovePen(1, 1);
    DrawTextString("Hello");  // text cannot be part of an outline
    EndFilledRegion();
    return 0;
}
