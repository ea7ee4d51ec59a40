// SPDX-License-Identifier: Zlib
// Stopping the student's thread where it stands, as Ctrl+C stops a program in a terminal. A
// thread cannot be ended from outside, so it is parked for good: a signal sent to it makes it
// wait in its handler until the process ends. Parked while it held a lock that the main thread
// also takes (the drawing buffer's, the stream bridge's, an event queue's), it would freeze the
// application; those regions are marked with a SharedHold, and a stop that arrives inside one
// parks the thread as it leaves the outermost.
// May use: the standard library only.
#pragma once

namespace vantry {

// The calling thread is the one StopProgramThread stops. The student thread, first.
void MarkProgramThread();

// Asks the program's thread to park and waits, up to a second, until its handler has run: true
// once the thread is parked or will park at the end of its shared hold (or, not yet begun, as it
// begins); false when it was asked before or did not answer. Any thread but the program's.
bool StopProgramThread();

// Whether a stop was asked for (the program's thread is parked, or soon will be).
bool ProgramThreadStopped();

// A region in which the calling thread holds something the main thread also takes: entered
// before the lock is taken, left after it is released. Regions nest.
void EnterSharedHold();
void LeaveSharedHold();

// The same region held through RAII: declared before the lock it covers, so that the lock is
// released first.
class SharedHold {
public:
    SharedHold() { EnterSharedHold(); }
    ~SharedHold() { LeaveSharedHold(); }
    SharedHold(const SharedHold &) = delete;
    SharedHold &operator=(const SharedHold &) = delete;
};

}  // namespace vantry
