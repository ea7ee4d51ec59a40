// SPDX-License-Identifier: Zlib
// GetElapsedTime: the program's clock, which Pause and the event script move. A file of its own,
// as every call a student may also write: a program's own GetElapsedTime is the one linked.
// May use: common/, errors/, strings/, the framework and graphics/services/; never console/ or sound/.
#include <vantry/graphics.h>

#include "common/clock.h"

double GetElapsedTime() {
    return vantry::clock::ReadByProgram();
}
