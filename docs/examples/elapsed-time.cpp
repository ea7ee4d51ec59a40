#include <iostream>
#include <vantry.h>

int Main() {
    SetWindowSize(3, 1);
    InitGraphics();
    // A ball that rolls at one inch a second: where it is comes from the time, not from
    // counting frames.
    const double start = GetElapsedTime();
    double t = 0;
    while (t < 2) {
        t = GetElapsedTime() - start;
        SetEraseMode(true);  // rub out the whole strip, then draw the ball where it is now
        StartFilledRegion(1);
        MovePen(0, 0.2);
        DrawRectangle(3, 0.6);
        EndFilledRegion();
        SetEraseMode(false);
        StartFilledRegion(1);
        MovePen(0.4 + t, 0.5);
        DrawCircle(0.2);
        EndFilledRegion();
        Pause(0.25);
    }
    std::cout << "The ball rolled for " << GetElapsedTime() - start << " seconds" << std::endl;
    return 0;
}
