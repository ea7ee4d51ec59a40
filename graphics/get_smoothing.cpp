// SPDX-License-Identifier: Zlib
// GetSmoothing, in a file of its own as every call a student may also write: a program's own
// GetSmoothing is the one linked.
// May use: common/, errors/, strings/, the framework and graphics/services/; never console/ or sound/.
#include <vantry/graphics.h>

#include "graphics/state.h"

using namespace vantry::gfx;

bool GetSmoothing() {
    InitCheck();
    return student.smoothing;
}
