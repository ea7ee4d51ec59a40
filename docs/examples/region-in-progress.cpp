#include <vantry.h>

// A filled triangle with its lower-left corner at (x, 0.2).
void Triangle(double x) {
    MovePen(x, 0.2);
    DrawLine(0.6, 0);
    DrawLine(-0.3, 0.6);
    DrawLine(-0.3, -0.6);
}

int Main() {
    SetWindowSize(2, 1);
    InitGraphics();
    StartFilledRegion(1);
    Triangle(0.2);
    EndFilledRegion();
    StartFilledRegion(1);
    Triangle(1.2);
    // EndFilledRegion() is missing here...
    StartFilledRegion(0.5);  // ...so the region above has not ended yet
    return 0;
}
