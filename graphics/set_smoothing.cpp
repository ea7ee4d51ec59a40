// SPDX-License-Identifier: Zlib
// SetSmoothing: blended edges for what is drawn from now on. A file of its own, as every call a
// student may also write: a program's own SetSmoothing is the one linked.
// May use: common/, errors/, strings/, the framework and graphics/services/; never console/ or sound/.
#include <vantry/graphics.h>

#include "graphics/state.h"

using namespace vantry::gfx;

void SetSmoothing(bool on) {
    InitCheck();
    // The buffer takes it with the pen color, at the next drawing bracket.
    student.smoothing = on;
}
