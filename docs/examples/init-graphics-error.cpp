#include <vantry.h>

int Main() {
    SetWindowSize(0, 2);  // a window with no width cannot be made
    InitGraphics();
    return 0;
}
