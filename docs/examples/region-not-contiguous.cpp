#include <vantry.h>

int Main() {
    InitGraphics();
    StartFilledRegion(1);
    MovePen(1, 1);
    DrawLine(1, 0);
    MovePen(3, 3);   // the pen leaves the outline...
    DrawLine(1, 0);  // ...so this line cannot continue it
    EndFilledRegion();
    return 0;
}
