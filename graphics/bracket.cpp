// SPDX-License-Identifier: Zlib
// Preparing the buffer for a drawing operation, and the flush timer's copy of the whole buffer
// to the window under the same lock; with the headless back end the window's copy feeds the
// snapshot and frames, or, with neither wanted, only notes where the pixels are.
// May use: common/, errors/, strings/, the framework and graphics/services/; never console/ or sound/.
#include "graphics/bracket.h"

#include <chrono>
#include <mutex>
#include <thread>

#include "graphics/host.h"

namespace vantry::gfx {
namespace {

// Ten milliseconds each: a second in all.
constexpr int kCrashLockTries = 100;

}  // namespace

void DrawingBracket::prepare() {
    Surface *buffer = surface();
    if (!buffer) return;
    buffer->setForeColor(Intensity16(student.penColor.red), Intensity16(student.penColor.green), Intensity16(student.penColor.blue));
    buffer->setPenMode(student.eraseMode ? kPenClear : kPenPaint);
    buffer->setTextMode(student.eraseMode ? kTextClear : kTextPaint);
    if (offscreen.penSetOn != buffer || offscreen.penWidth != student.penWidth || offscreen.smoothing != student.smoothing) {
        buffer->setPenWidth(student.penWidth);
        buffer->setSmoothing(student.smoothing);
        offscreen.penSetOn = buffer;
        offscreen.penWidth = student.penWidth;
        offscreen.smoothing = student.smoothing;
    }
}

void CopyBitsOnscreen() {
    // A window whose copy costs nothing takes it on any thread; a widget's only on its own.
    if (!shared.copyCostsNothing.load(std::memory_order_relaxed))
        VANTRY_ASSERT_THREAD(kMainThread, "the graphics window's pixels (CopyBitsOnscreen)");
    std::lock_guard hold(*offscreen.osLock);
    if (GraphicsWindow *window = shared.gWindow.load(); window && offscreen.osWindow) window->copyFrom(*offscreen.osWindow);
    offscreen.needsFlush = false;
}

std::string WriteSnapshotAfterCrash() {
    GraphicsWindow *window = shared.gWindow.load();
    if (!window) return {};
    // The thread that crashed may hold the buffer's lock for good: it is waited for a while only.
    std::unique_lock hold(*offscreen.osLock, std::defer_lock);
    for (int tries = 0; !hold.try_lock(); ++tries) {
        if (tries == kCrashLockTries) return "the picture could not be taken: the program crashed while drawing";
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (offscreen.osWindow) window->copyFrom(*offscreen.osWindow);
    offscreen.needsFlush = false;
    return window->finishOutput();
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
