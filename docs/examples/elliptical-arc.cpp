#include <vantry.h>

int Main() {
    SetWindowSize(3, 2);
    InitGraphics();
    // A whole ellipse, 2 inches wide and 1 tall, round (1.5, 1).
    MovePen(2.5, 1);
    DrawEllipticalArc(1, 0.5, 0, 360);
    // A tall, thin one inside it, from its top point.
    MovePen(1.5, 1.4);
    DrawEllipticalArc(0.15, 0.4, 90, 360);
    // The top half of an ellipse: a hill on the ground line.
    MovePen(0.2, 0.1);
    DrawLine(0.8, 0);
    DrawEllipticalArc(0.4, 0.25, 0, 180);
    return 0;
}
