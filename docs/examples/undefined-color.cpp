#include <vantry.h>

int Main() {
    SetWindowSize(2, 1);
    InitGraphics();
    MovePen(0.2, 0.5);
    DrawLine(1.6, 0);  // drawn in black
    SetPenColor("Brown");  // not one of the colors Vantry knows
    DrawLine(0, 0.3);
    return 0;
}
