#include <vantry.h>

int Main() {
    InitGraphics();
    double seconds = 1.0;
    for (int i = 0; i < 3; i++) {
        seconds = seconds - 0.5;  // 0.5, then 0, then -0.5
        Pause(seconds);
    }
    return 0;
}
