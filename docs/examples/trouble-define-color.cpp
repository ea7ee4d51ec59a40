#include <vantry.h>

int Main() {
    InitGraphics();
    DefineColor("Orange", 1, 0.5, 0);  // red, green and blue, each from 0 to 1
    SetPenColor("Blue");
    MovePen(1, 1);
    DrawLine(2, 0);
    SetPenColor("Orange");
    DrawLine(2, 0);
    return 0;
}
