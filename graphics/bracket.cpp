// SPDX-License-Identifier: Zlib
// Preparing the buffer for a drawing operation, and the flush timer's copy of the whole buffer
// to the window under the same lock; with the headless back end the window's copy is the
// snapshot file.
// May use: common/, errors/, strings/, the framework and graphics/services/; never console/ or sound/.
#include "graphics/bracket.h"

#include "graphics/host.h"

namespace vantry::gfx {

void DrawingBracket::prepare() {
    Surface *buffer = surface();
    if (!buffer) return;
    buffer->setForeColor(Intensity16(student.penColor.red), Intensity16(student.penColor.green), Intensity16(student.penColor.blue));
    buffer->setPenMode(student.eraseMode ? kPenClear : kPenPaint);
    buffer->setTextMode(student.eraseMode ? kTextClear : kTextPaint);
}

void CopyBitsOnscreen() {
    std::lock_guard hold(*offscreen.osLock);
    if (GraphicsWindow *window = shared.gWindow.load(); window && offscreen.osWindow) window->copyFrom(*offscreen.osWindow);
    offscreen.needsFlush = false;
}

std::string WriteSnapshot() {
    // The window is published after the lock exists: any thread may ask, at any time.
    GraphicsWindow *window = shared.gWindow.load();
    if (!window) return {};
    CopyBitsOnscreen();
    std::lock_guard hold(*offscreen.osLock);
    return window->finishOutput();
}

}  // namespace vantry::gfx
