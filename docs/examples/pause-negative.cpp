/*
 * Draws a line in one-inch pieces, taking half a second off the pause each time.
 */
#include <vantry.h>

int Main() {
    InitGraphics();
    MovePen(0.5, 2);
    double seconds = 1.0;
    for (int i = 0; i < 4; i++) {
        DrawLine(1, 0);
        seconds = seconds - 0.5;  // 0.5, then 0, then -0.5: a mistake
        Pause(seconds);
    }
    return 0;
}
