// SPDX-License-Identifier: Zlib
// SetPenWidth: the width of the lines and arcs drawn from now on. A file of its own, as every
// call a student may also write: a program's own SetPenWidth is the one linked.
// May use: common/, errors/, strings/, the framework and graphics/services/; never console/ or sound/.
#include <vantry/errors.h>
#include <vantry/graphics.h>

#include "graphics/state.h"

using namespace vantry::gfx;

void SetPenWidth(int pixels) {
    InitCheck();
    if (pixels < 1) Error("SetPenWidth: width must be at least 1");
    // The buffer takes it with the pen color, at the next drawing bracket.
    student.penWidth = pixels;
}
