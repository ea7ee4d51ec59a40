#include <vantry.h>

int Main() {
    InitGraphics();
    SetPenColor("Blue");
    MovePen(1, 1);
    DrawLine(2, 0);
    SetPenColor("Sky Blue");  // not a name Vantry knows
    DrawLine(2, 0);
    return 0;
}
