#include <vantry.h>

int Main() {
    InitGraphics();
    DefineColor("Sky", 135, 206, 235);  // 0 to 255 is not how Vantry counts
    return 0;
}
