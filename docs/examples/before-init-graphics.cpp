#include <vantry.h>

int Main() {
    MovePen(1, 1);  // too early: there is no window yet
    InitGraphics();
    return 0;
}
