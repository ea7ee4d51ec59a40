#include <vantry.h>

int Main() {
    SetCoordinateSystem("pixels");  // only "cartesian" and "screen" exist
    InitGraphics();
    return 0;
}
