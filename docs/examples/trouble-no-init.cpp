#include <vantry.h>

int Main() {
    MovePen(1, 1);  // there is no window to draw in yet
    DrawLine(2, 0);
    return 0;
}
