#include <vantry.h>

int Main() {
    InitGraphics();  // first: it opens the window
    MovePen(1, 1);
    DrawLine(2, 0);
    return 0;
}
