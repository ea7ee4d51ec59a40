#include <vantry.h>

int Main() {
    SetWindowSize(3, 1.5);
    InitGraphics();
    double pixelX = 1 / GetXResolution();  // one pixel, in inches
    double pixelY = 1 / GetYResolution();
    double width = GetWindowWidth() - pixelX;
    double height = GetWindowHeight() - pixelY;

    // A frame on the window's outermost pixels: y = 0 would be just below the window.
    MovePen(0, pixelY);
    DrawLine(width, 0);
    DrawLine(0, height);
    DrawLine(-width, 0);
    DrawLine(0, -height);
    return 0;
}
