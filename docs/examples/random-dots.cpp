#include <vantry.h>

int Main() {
    SetWindowSize(3, 1.5);
    InitGraphics();
    // 200 dots anywhere in the window, one in four of them red.
    for (int i = 0; i < 200; i++) {
        SetPenColor(RandomChance(0.25) ? "Red" : "Navy");
        MovePen(RandomReal(0, GetWindowWidth()), RandomReal(0, GetWindowHeight()));
        StartFilledRegion(1);
        DrawCircle(0.03);
        EndFilledRegion();
    }
    return 0;
}
