// SPDX-License-Identifier: Zlib
// The refresh request: re-arms the flush timer when something was drawn since the last copy.
// The console and the shell call it whether or not the program uses graphics.
// May use: common/, errors/, strings/, the framework and graphics/services/; never console/ or sound/.
#include <vantry/graphics.h>

#include "graphics/state.h"

using namespace vantry::gfx;

void UpdateDisplay() {
    if (!student.initialized || !offscreen.needsFlush) return;
    shared.flushTimer.load()->fireNow();
}
