// SPDX-License-Identifier: Zlib
// The graphics library's state, with its initial values. Kept apart from the code that uses it,
// so that a program that only reaches UpdateDisplay (through the console) links nothing more.
// May use: common/, errors/, strings/, the framework and graphics/services/; never console/ or sound/.
#include "graphics/state.h"

namespace vantry::gfx {

StudentThreadState student;
BufferState offscreen;
SharedState shared;
MainThreadState mainThread;

}  // namespace vantry::gfx
