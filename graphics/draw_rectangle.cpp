// SPDX-License-Identifier: Zlib
// DrawRectangle: the very four lines a student would draw for it, so that its pixels, in a region
// and out of one, are theirs, with the pen left where it was. A file of its own, as every call a
// student may also write: a program's own DrawRectangle is the one linked.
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
