#include <vantry.h>

int Main() {
    SetWindowSize(2, 1);
    InitGraphics();
    SaveGraphicsState();
    SetPenColor("Blue");
    MovePen(0.2, 0.5);
    DrawLine(1.6, 0);
    RestoreGraphicsState();  // the pen is black again
    RestoreGraphicsState();  // no state is left to bring back
    return 0;
}
