#include <vantry.h>

int Main() {
    InitGraphics();
    SaveGraphicsState();
    RestoreGraphicsState();
    RestoreGraphicsState();  // the one kept state has already been brought back
    return 0;
}
