#include <vantry.h>

int Main() {
    SetWindowSize(2, 1);
    InitGraphics();
    MovePen(0.2, 0.5);
    DrawLine(1.6, 0);  // drawn in black
    SetPenColorRGB(0, 0.5, 2);  // each part must be 0 to 1
    DrawLine(0, 0.3);
    return 0;
}
