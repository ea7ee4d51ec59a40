// SPDX-License-Identifier: Zlib
// Rectangles and circles from the pen: each the very lines or the whole arc a student would draw
// for it, so that its pixels, in a region and out of one, are theirs. What the shape adds is
// the pen left where it was and, in a region, an outline that may start wherever the pen is.
// May use: common/, errors/, strings/, the framework and graphics/services/; never console/ or sound/.
#include <vantry/graphics.h>

#include "graphics/state.h"

using namespace vantry::gfx;

void DrawRectangle(double width, double height) {
    InitCheck();
    const double x = student.cx, y = student.cy;
    // A closed outline of its own may start wherever the pen has been moved to. From the end of
    // the outline so far it goes on from there, which encloses the same pixels.
    if (student.regionState == kRegionPenMoved) student.regionState = kRegionOutlining;
    DrawLine(width, 0);
    DrawLine(0, height);
    DrawLine(-width, 0);
    DrawLine(0, -height);
    // Back on the corner exactly, whatever the sums above rounded to.
    student.cx = x;
    student.cy = y;
}

void DrawCircle(double radius) {
    InitCheck();
    const double x = student.cx, y = student.cy;
    const bool inRegion = student.regionState != kNoRegion;
    if (student.regionState == kRegionPenMoved) student.regionState = kRegionOutlining;
    // The whole circle from its 3 o'clock point: MovePen(x + radius, y); DrawArc(radius, 0, 360).
    student.cx = x + radius;
    DrawArc(radius, 0, 360);
    // Back at the centre, which is off the outline: in a region the next line or arc would not
    // go on from the circle, as after a MovePen.
    student.cx = x;
    student.cy = y;
    if (inRegion) student.regionState = kRegionPenMoved;
}
