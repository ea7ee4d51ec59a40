// SPDX-License-Identifier: Zlib
// Scripted mouse and keyboard input for a graphics window that has no user: the script's text,
// read into steps, and the player that the headless window reads the pointer, the clicks and
// the keys from.
//
// The script, one step a line; blank lines and anything after a # are skipped:
//   move X Y             the pointer goes to (X, Y)
//   press [X Y]          the button goes down (after moving to X, Y when given)
//   release [X Y]        the button comes up (likewise)
//   click [X Y [HOLD]]   the button goes down, stays down HOLD seconds (kClickHold when not
//                        given), comes up, and stays up kClickRest seconds before the next
//                        step: press, wait HOLD, release, wait kClickRest
//   keydown NAME         the key goes down
//   keyup NAME           the key comes up
//   key NAME [HOLD]      the key goes down, stays down HOLD seconds (kKeyHold when not given),
//                        comes up, and stays up kKeyRest seconds before the next step, as a
//                        click does with the button: keydown, wait HOLD, keyup, wait kKeyRest
//   wait SECONDS         the next step comes that long after the one before it (or after the
//                        window was made), on the program's clock
// X and Y are pixels from the top left of the window's content (120, or 120px), or inches with
// "in" (1.5in); SECONDS and HOLD are numbers, 0 or more. NAME is a key's name in any letter case
// (key_names.h): "key a", "key Left", "key ESCAPE"; "key #" is the # key, not a comment.
//
// The script is a timeline on the program's clock. Steps follow each other at least
// kStepGap apart: no wait, or a shorter one, counts as kStepGap. Reading the pointer sees every
// step whose time has come, and the pointer and button stay as the last one left them until
// the clock passes the next. WaitForMouseDown and WaitForMouseUp take the script's next press
// or release, in order, passing over those of the other kind: one that has happened and was
// not yet taken (while the program was busy) at once, otherwise the next to come, waiting out
// the time until it. A press or release that no reading has seen by then happens when it is
// taken, however late the program asks, and the steps after it keep their times from it.
// Keys share the timeline: KeyIsDown sees the keys held by the steps whose time has come, and
// WaitForKey takes the script's key presses in order by the same rule, passing over the mouse's
// steps as the mouse's waiting calls pass over the keys'.
// May use: common/ and the standard library (the platform layer's interface).
#pragma once

#include <istream>
#include <set>
#include <string>
#include <vector>

#include "graphics/services/window_services.h"

namespace vantry::gfx {

struct ScriptStep {
    enum Kind { kMove, kPress, kRelease, kWait, kKeyDown, kKeyUp } kind;
    bool moves = false;   // A press or release that moves the pointer first.
    int h = 0, v = 0;     // Pixels from the content's top left.
    double seconds = 0;   // A wait's length.
    int line = 0;         // Where it was written, from 1.
    std::string key{};    // A key step's key, by its name (key_names.h).
};

struct ParsedScript {
    std::vector<ScriptStep> steps;
    int errorLine = 0;  // 0 when the whole script was read.
    std::string error;  // What is wrong on that line.
};

// How long a click holds the button down, unless it says, and keeps it up after: a program that
// polls the button a few times a second sees every click.
constexpr double kClickHold = 0.1, kClickRest = 0.1;
// The same for a key: a program that polls a key sees every "key" step.
constexpr double kKeyHold = 0.1, kKeyRest = 0.1;
// The least time between two steps: a program that waits for a press reads the pointer where
// the press left it, not where a move right after it goes.
constexpr double kStepGap = 0.01;

// Reads a script; inches are turned into pixels at this many per inch.
ParsedScript ParseEventScript(std::istream &text, int dotsPerInch);

// Plays a script against the program's clock (common/clock.h), from the moment it is made. Not
// thread-safe: its window holds it under a lock of its own.
class ScriptPlayer {
public:
    ScriptPlayer(const std::vector<ScriptStep> &steps, int contentWidth, int contentHeight);

    // The pointer now: every step whose time has come has happened first.
    Pointer pointer();
    // Takes the next press (Down) or release (Up), by the rule above. False, with everything
    // left played, when there is none.
    bool take(MouseKind kind);
    // Whether the key of that name is held now, seen as pointer() sees the mouse.
    bool keyIsDown(const std::string &name);
    // Takes the next key press, by the same rule, and gives its key's name. False, with
    // everything left played, when there is none.
    bool takeKey(std::string &name);

private:
    struct Event {
        ScriptStep step;  // A move, press or release.
        double delay;     // Seconds after the event before it happened (or the window was made).
    };

    double due() const { return lastHappened_ + events_[happened_].delay; }
    void happen(double at);
    void catchUp();  // Every event whose time has come happens, for a reading.
    bool take(std::size_t &taken, ScriptStep::Kind wanted);

    std::vector<Event> events_;
    std::size_t happened_ = 0;  // The events before this one have happened...
    // ...and those before these were taken or passed over by a waiting call: the mouse's calls
    // and WaitForKey each go through the timeline on their own.
    std::size_t mouseTaken_ = 0, keyTaken_ = 0;
    double lastHappened_ = 0;   // When the last event happened, on the program's clock.
    int width_, height_;
    int h_ = 0, v_ = 0;
    bool down_ = false;
    std::set<std::string> keysDown_;
};

}  // namespace vantry::gfx
