// SPDX-License-Identifier: Zlib
// The drawing bracket: every operation that paints holds one of these while it paints into the
// buffer. Used on the student thread by every drawing file; the copy to the window is bracket.cpp.
// May use: common/, errors/, strings/, the framework and graphics/services/; never console/ or sound/.
#pragma once

#include <mutex>

#include "graphics/state.h"

namespace vantry::gfx {

// BeginDrawing on construction, EndDrawing on destruction, errors included, so that a copy to
// the window can never wait on a bracket that was left open. surface() is null when InitGraphics
// could not make the buffer: the operation then paints nothing.
class DrawingBracket {
public:
    DrawingBracket() : hold_(*offscreen.osLock) {}
    // Relaxed: the lock's release, just after, publishes the flag with the pixels; the copy
    // clears it under the lock and the student thread reads its own writes.
    ~DrawingBracket() { offscreen.needsFlush.store(true, std::memory_order_relaxed); }
    DrawingBracket(const DrawingBracket &) = delete;
    DrawingBracket &operator=(const DrawingBracket &) = delete;

    // PrepareToDraw: the pen color, the erase mode, the pen width and smoothing onto the buffer.
    void prepare();
    Surface *surface() const { return offscreen.osWindow.get(); }

private:
    std::lock_guard<CriticalRegion> hold_;  // Released after the destructor's body has run.
};

// The pen color and modes, then the text settings, onto the buffer (text.cpp). Inside the bracket.
void PrepareToDrawText(DrawingBracket &bracket);

// The buffer while it records the outline of the region being drawn, or null. A line or an arc
// then only adds to the outline, which the student thread alone touches (surface.h), and paints
// nothing: it needs neither the bracket's lock nor the pen, and leaves nothing to flush.
inline Surface *OpenOutline() {
    return student.outlineOpen && student.regionState != kNoRegion ? offscreen.osWindow.get() : nullptr;
}

// The lines kept back in pendingLines, into the outline, which then ends on the last one's pixel
// with the buffer's pen there: first thing whenever the outline or the pen is used otherwise.
inline void HandOverLines(Surface &outline) {
    PendingLines &run = student.pendingLines;
    if (run.count == 0) return;
    const std::size_t count = run.count;
    run.count = 0;
    outline.lineThrough(run.ends, count);
}

// The 16-bit intensity that a color intensity from 0.0 to 1.0 becomes: truncated toward zero.
inline std::uint16_t Intensity16(double intensity) {
    return std::uint16_t(65535 * intensity);
}

}  // namespace vantry::gfx
