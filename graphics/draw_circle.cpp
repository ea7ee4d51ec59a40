// SPDX-License-Identifier: Zlib
// DrawCircle: the whole arc a student would draw for it, so that its pixels, in a region and out
// of one, are theirs, with the pen left at the centre. A file of its own, as every call a student
// may also write: a program's own DrawCircle is the one linked.
// May use: common/, errors/, strings/, the framework and graphics/services/; never console/ or sound/.
#include <vantry/graphics.h>

#include "graphics/state.h"

using namespace vantry::gfx;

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
