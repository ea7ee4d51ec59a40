#include <vantry.h>

int Main() {
    SetWindowSize(3, 2);
    InitGraphics();
    // A solid triangle: the lines outline it, EndFilledRegion fills it.
    StartFilledRegion(1);
    MovePen(0.2, 0.3);
    DrawLine(1.2, 0);
    DrawLine(-0.6, 1.2);
    DrawLine(-0.6, -1.2);
    EndFilledRegion();

    // A half-filled circle, outlined by one arc.
    StartFilledRegion(0.5);
    MovePen(2.6, 1);
    DrawArc(0.6, 0, 360);
    EndFilledRegion();

    // A slice of a circle: a line out, an arc, a line back.
    SetPenColor("Blue");
    StartFilledRegion(0.75);
    MovePen(2, 1);
    DrawLine(0.6, 0);
    DrawArc(0.6, 0, 90);
    DrawLine(0, -0.6);
    EndFilledRegion();
    return 0;
}
