#include <vantry.h>

int Main() {
    InitGraphics();
    StartFilledRegion(50);  // a density is 0 to 1, not a percentage
    return 0;
}
