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

// Stops the program where it stands, as Ctrl+C does in a terminal: what it wrote stays, then a
// line saying how it was stopped ("Program stopped by Ctrl+C", or by SIGINT or SIGTERM), then the
// finish line. `signal` is 0 for Ctrl+C in the console, else the signal that asked. Does nothing
// once the program has ended, except that a signal then ends the application. Async-signal-safe:
// any thread or a signal handler; the work is done by a thread of its own.
void RequestStop(int signal);

// SIGINT and SIGTERM to the process stop the program from here on (RequestStop). Main thread,
// after CatchProgramEnd.
void CatchStopSignals();

}  // namespace vantry::shell
