#include <vantry.h>

int Main() {
    SetWindowSize(2, 1);
    InitGraphics();
    MovePen(0.2, 0.5);
    DrawLine(1.6, 0);  // drawn in black
    SetPenColor("Sky Blue");  // the web's name is one word: SkyBlue
    DrawLine(0, 0.3);
    return 0;
}
