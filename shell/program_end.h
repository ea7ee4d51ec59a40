// SPDX-License-Identifier: Zlib
// How a program in the console window ends: Main returning, exit() or quick_exit() called by any
// thread of the program, or a crash (abort, a segmentation fault and the like) on any thread but the main one.
// Whichever comes first says how the program ended and shows the finish line; the console
// window stays, with everything the program wrote, until Return.
// May use: every part of the library (the top layer).
#pragma once

#include <functional>

namespace vantry::shell {

// Catches exit() and the crash signals from here on; `completed` runs once the finish line is
// out (it tells the console). Main thread, once, before the student thread exists.
void CatchProgramEnd(std::function<void()> completed);

// Makes exit() on the calling thread catch the program's end before any static is destroyed.
// The student thread, first.
void CatchExitFirst();

// Main has returned: the finish line, unless the program already ended another way.
void ProgramReturned();

}  // namespace vantry::shell
