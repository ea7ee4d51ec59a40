// The refresh request: re-arms the flush timer when something was drawn since the last copy.
// The console and the shell call it whether or not the program uses graphics.
#include <vantry/graphics.h>

#include "graphics/state.h"

using namespace gfx;

void UpdateDisplay() {
    if (!initialized || !needsFlush) return;
    if (EventLoopTimer *timer = flushTimer.load()) {
        timer->fireNow();
    } else if (!HaveWindowSystem()) {
        WriteSnapshot();  // No window to show it in: the picture goes to a file instead.
    }
}
