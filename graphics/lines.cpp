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

// A line of an open outline only joins it (OpenOutline). It starts from the very sum the last
// one ended on, whose pixel is kept: each corner of a polygon is converted once, not twice. The
// outline ends on that pixel (nothing else records while the end is known: arcs forget it), so
// the line needs no move: its end waits in pendingLines, to be handed over with the others in
// one call. A line that ends on the pixel it starts from adds an edge of no height, which
// encloses nothing: it is left out, by the count alone, with no branch to guess.
void RecordLine(Surface &outline, double x, double y, double dx, double dy) {
    OutlineEnd &last = student.outlineEnd;
    const double ex = x + dx, ey = y + dy;
    if (last.known && x == last.x && y == last.y) {  // Never so for NaN.
        if (!AreNumbers({ex, ey})) return;
        const std::int16_t eh = std::int16_t(ScaleX(ex)), ev = std::int16_t(ScaleY(ey));
        PendingLines &run = student.pendingLines;
        run.ends[run.count] = {eh, ev};
        run.count += std::size_t((eh != last.h) | (ev != last.v));
        if (run.count == PendingLines::kCapacity) HandOverLines(outline);
        last = {ex, ey, eh, ev, true};
        return;
    }
    if (!AreNumbers({x, y, ex, ey})) return;
    HandOverLines(outline);
    const std::int16_t sx = std::int16_t(ScaleX(x)), sy = std::int16_t(ScaleY(y));
    const std::int16_t eh = std::int16_t(ScaleX(ex)), ev = std::int16_t(ScaleY(ey));
    outline.moveTo(sx, sy);
    outline.lineTo(eh, ev);
    last = {ex, ey, eh, ev, true};
}

// Both ends are converted on their own, the far one from the very sum that becomes the pen's
// position, so the next segment starts on exactly this end pixel.
void DisplayLine(double x, double y, double dx, double dy) {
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
    if (student.regionState == kRegionPenMoved) Error("Region segments must be contiguous");
    DisplayLine(student.cx, student.cy, dx, dy);
    if (student.regionState == kRegionStarted) student.regionState = kRegionOutlining;
    student.cx += dx;
    student.cy += dy;
}
