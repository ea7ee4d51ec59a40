#include <vantry.h>

int Main() {
    InitGraphics();
    DefineColor("Sky Blue", 0.5, 0.8, 1);  // red, green and blue, each from 0 to 1
    SetPenColor("Blue");
    MovePen(1, 1);
    DrawLine(2, 0);
    SetPenColor("Sky Blue");  // or the web's SkyBlue, which needs no DefineColor
    DrawLine(2, 0);
    return 0;
}
