// SPDX-License-Identifier: Zlib
// Scripted mouse input for a graphics window that has no user: the script's text, read into
// steps, and the player that the headless window reads the pointer and the clicks from.
//
// The script, one step a line; blank lines and anything after a # are skipped:
//   move X Y         the pointer goes to (X, Y)
//   press [X Y]      the button goes down (after moving to X, Y when given)
//   release [X Y]    the button comes up (likewise)
//   click [X Y]      a press and a release at the same place
//   wait SECONDS     nothing happens for that long on the program's clock, counted from when
//                    the step before it happened (or from when the window was made)
// X and Y are pixels from the top left of the window's content (120, or 120px), or inches with
// "in" (1.5in); SECONDS is a number, 0 or more.
//
// WaitForMouseDown and WaitForMouseUp take the script's next press or release, in order,
// through the moves and waits before it. Reading the pointer sees the script go on by itself
// only across its waits: at a wait it stops until the program's clock reaches the wait's end,
// and the lines after it then happen. A press or release with no wait before it, since the
// start or since the last one a waiting call took, is kept for a waiting call.
// May use: common/ and the standard library (the platform layer's interface).
#pragma once

#include <istream>
#include <string>
#include <vector>

#include "graphics/services/window_services.h"

namespace vantry::gfx {

struct ScriptStep {
    enum Kind { kMove, kPress, kRelease, kWait } kind;
    bool moves = false;   // A press or release that moves the pointer first.
    int h = 0, v = 0;     // Pixels from the content's top left.
    double seconds = 0;   // A wait's length.
    int line = 0;         // Where it was written, from 1.
};

struct ParsedScript {
    std::vector<ScriptStep> steps;
    int errorLine = 0;  // 0 when the whole script was read.
    std::string error;  // What is wrong on that line.
};

// Reads a script; inches are turned into pixels at this many per inch.
ParsedScript ParseEventScript(std::istream &text, int dotsPerInch);

// Plays a script against the program's clock (common/clock.h), from the moment it is made. Not
// thread-safe: its window holds it under a lock of its own.
class ScriptPlayer {
public:
    ScriptPlayer(std::vector<ScriptStep> steps, int contentWidth, int contentHeight);

    // The pointer now: the steps whose time has come, by the rule above, have happened first.
    Pointer pointer();
    // Plays through to the next press (Down) or release (Up), waiting out the waits on the way,
    // and takes it. False, with everything left played, when there is none.
    bool take(MouseKind kind);

private:
    void apply(const ScriptStep &step);

    std::vector<ScriptStep> steps_;
    std::size_t next_ = 0;
    double lastHappened_ = 0;   // When the last step happened, on the program's clock.
    bool waitPassed_ = false;   // A wait has gone by since the start or the last take.
    int width_, height_;
    int h_ = 0, v_ = 0;
    bool down_ = false;
};

}  // namespace vantry::gfx
