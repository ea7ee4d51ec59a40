// SPDX-License-Identifier: Zlib
// The program's clock: seconds since the program started, on real time, or on a virtual clock
// that moves only when the program waits (a pause, a sound, a scripted click), so that a run
// takes no longer than its computing and gives the same result every time.
// May use: the standard library only.
#pragma once

#include <cstdint>

namespace vantry::clock {

// Chosen by the host before the program starts; never changed afterwards.
void UseVirtualTime();
bool IsVirtual();

// Seconds since the program started. Any thread.
double Now();

// Now(), as the program reads it (GetElapsedTime). A virtual clock moves only when the program
// waits, so a loop waiting for the time to pass would never end there: after a thousand readings
// in a row that find it where it was, it moves on by a millisecond. Any thread.
double ReadByProgram();

// Returns once Now() has reached the time: sleeps on real time, moves a virtual clock there at
// once (a virtual clock never goes back). Any thread.
void WaitUntil(double seconds);

// Moves a virtual clock on by the time, which is not negative; does nothing on real time.
void Advance(double seconds);

}  // namespace vantry::clock
