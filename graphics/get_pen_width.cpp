// SPDX-License-Identifier: Zlib
// GetPenWidth, in a file of its own as every call a student may also write: a program's own
// GetPenWidth is the one linked.
// May use: common/, errors/, strings/, the framework and graphics/services/; never console/ or sound/.
#include <vantry/graphics.h>

#include "graphics/state.h"

using namespace vantry::gfx;

int GetPenWidth() {
    InitCheck();
    return student.penWidth;
}
