#include <vantry.h>

int Main() {
    SetWindowSize(2, 1);
    InitGraphics();
    MovePen(0.2, 0.2);
    DrawLine(1.6, 0);  // the ground, in black
    DefineColor("Sky", 135, 206, 235);  // 0 to 255 is not how Vantry counts
    SetPenColor("Sky");
    MovePen(0.2, 0.8);
    DrawLine(1.6, 0);
    return 0;
}
