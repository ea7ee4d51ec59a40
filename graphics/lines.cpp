// SPDX-License-Identifier: Zlib
// Pen movement and straight lines from the pen, with the two rules that tie them to a region
// outline being built. Plain arithmetic over state.h; the painting is the surface's, inside the
// drawing bracket, and a region's outline the surface's too, without it.
// May use: common/, errors/, strings/, the framework and graphics/services/; never console/ or sound/.
#include <cstdint>
#include <vantry/errors.h>
#include <vantry/graphics.h>

#include "graphics/bracket.h"
#include "graphics/state.h"

namespace vantry::gfx {
namespace {

// A line of an open outline only joins it (OpenOutline). One that starts from the very sum the
// last one ended on goes on from that line's pixel: each corner of a polygon is converted once,
// not twice, and as the outline ends on that pixel (nothing else records while the end is known:
// arcs forget it), the line needs no move. Its end waits in pendingLines, to be handed over with
// the others in one call; one that ends on the pixel it starts from adds an edge of no height,
// which encloses nothing, and is left out by the count alone, with no branch to guess. True when
// the line went that way, the pen moved on. Inline in DrawLine, calling nothing on its way but
// the hand-over of a full run, so that the commonest line of a polygon costs little more than
// its arithmetic.
[[gnu::always_inline]] inline bool ContinueOutline(double dx, double dy) {
    OutlineEnd &last = student.outlineEnd;
    const double x = student.cx, y = student.cy;
    if (!student.outlineOpen || student.regionState != kRegionOutlining || !last.known || !(x == last.x && y == last.y)) return false;
    Surface *outline = offscreen.osWindow.get();
    if (!outline) return false;
    const double ex = x + dx, ey = y + dy;
    student.cx = ex;
    student.cy = ey;
    if (!AreNumbers({ex, ey})) return true;
    const std::int16_t eh = std::int16_t(ScaleX(ex)), ev = std::int16_t(ScaleY(ey));
    PendingLines &run = student.pendingLines;
    run.ends[run.count] = {eh, ev};
    run.count += std::size_t((eh != last.h) | (ev != last.v));
    last = {ex, ey, eh, ev, true};
    if (run.count == PendingLines::kCapacity) HandOverLines(*outline);
    return true;
}

// Any other line of an open outline: a move to its start and the line, the lines kept back
// handed over first.
void RecordLine(Surface &outline, double x, double y, double dx, double dy) {
    const double ex = x + dx, ey = y + dy;
    if (!AreNumbers({x, y, ex, ey})) return;
    HandOverLines(outline);
    const std::int16_t sx = std::int16_t(ScaleX(x)), sy = std::int16_t(ScaleY(y));
    const std::int16_t eh = std::int16_t(ScaleX(ex)), ev = std::int16_t(ScaleY(ey));
    outline.moveTo(sx, sy);
    outline.lineTo(eh, ev);
    student.outlineEnd = {ex, ey, eh, ev, true};
}

// Both ends are converted on their own, the far one from the very sum that becomes the pen's
// position, so the next segment starts on exactly this end pixel.
[[gnu::noinline]] void DisplayLine(double x, double y, double dx, double dy) {
    if (Surface *outline = OpenOutline()) {
        RecordLine(*outline, x, y, dx, dy);
        return;
    }
    if (!AreNumbers({x, y, x + dx, y + dy})) return;
    const std::int16_t sx = std::int16_t(ScaleX(x)), sy = std::int16_t(ScaleY(y));
    const std::int16_t ex = std::int16_t(ScaleX(x + dx)), ey = std::int16_t(ScaleY(y + dy));
    DrawingBracket bracket;
    bracket.prepare();
    if (Surface *buffer = bracket.surface()) {
        buffer->moveTo(sx, sy);
        buffer->lineTo(ex, ey);
    }
}

// Out of line, so that DrawLine makes no string on its way.
[[noreturn, gnu::cold, gnu::noinline]] void SegmentsNotContiguous() {
    Error("Region segments must be contiguous");
}

}  // namespace
}  // namespace vantry::gfx

using namespace vantry::gfx;

void MovePen(double x, double y) {
    InitCheck();
    // The pen has left the outline: the next segment may not continue it.
    if (student.regionState == kRegionOutlining) student.regionState = kRegionPenMoved;
    student.cx = x;
    student.cy = y;
}

void DrawLine(double dx, double dy) {
    InitCheck();
    if (student.regionState == kRegionPenMoved) SegmentsNotContiguous();
    if (ContinueOutline(dx, dy)) return;
    DisplayLine(student.cx, student.cy, dx, dy);
    if (student.regionState == kRegionStarted) student.regionState = kRegionOutlining;
    student.cx += dx;
    student.cy += dy;
}
