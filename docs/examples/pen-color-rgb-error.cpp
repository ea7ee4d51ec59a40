#include <vantry.h>

int Main() {
    InitGraphics();
    SetPenColorRGB(0, 0.5, 2);  // each part must be 0 to 1
    return 0;
}
