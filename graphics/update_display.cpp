// SPDX-License-Identifier: Zlib
// The refresh request: re-arms the flush timer when something was drawn since the last copy.
// The window host's read of standard input calls it too, whether or not the program uses graphics.
// May use: common/, errors/, strings/, the framework and graphics/services/; never console/ or sound/.
#include <vantry/graphics.h>

#include "graphics/state.h"

using namespace vantry::gfx;

void UpdateDisplay() {
    VANTRY_ASSERT_THREAD(kStudentThread, "the graphics library's drawing state (gfx::student)");
    if (!student.initialized || !offscreen.needsFlush) return;
    // Handed to the main thread, unless the copy is only a note for a window that no one sees.
    if (shared.copyCostsNothing.load(std::memory_order_relaxed)) return CopyBitsOnscreen();
    shared.flushTimer.load()->fireNow();
}
