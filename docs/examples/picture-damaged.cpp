#include <vantry.h>

int Main() {
    InitGraphics();
    MovePen(1, 1);
    DrawNamedPicture("broken.png");  // only the first part of a PNG file
    return 0;
}
