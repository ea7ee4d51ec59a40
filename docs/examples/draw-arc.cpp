#include <vantry.h>

int Main() {
    SetWindowSize(3, 2);
    InitGraphics();
    // The face: a whole circle of radius 0.8 round (1.5, 1), from its 3 o'clock point.
    MovePen(2.3, 1);
    DrawArc(0.8, 0, 360);
    // Two eyes.
    MovePen(1.3, 1.3);
    DrawArc(0.1, 0, 360);
    MovePen(1.9, 1.3);
    DrawArc(0.1, 0, 360);
    // The smile: the lower half of a circle, from 9 o'clock round to 3 o'clock.
    MovePen(1.1, 0.9);
    DrawArc(0.4, 180, 180);
    return 0;
}
