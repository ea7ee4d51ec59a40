// The graphics library's state, with its initial values. Kept apart from the code that uses it,
// so that a program that only reaches UpdateDisplay (through the console) links nothing more.
#include "graphics/state.h"

namespace vantry::gfx {

StudentThreadState student;
BufferState offscreen;
SharedState shared;
MainThreadState mainThread;

}  // namespace vantry::gfx
