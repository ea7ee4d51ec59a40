// SPDX-License-Identifier: Zlib
// The graphics library before InitGraphics, in a process that never calls it: the guarded calls
// fail with the one message, the others work and leave the library uninitialised.
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vantry.h>

#include "tests/support/error_of.h"

// Linked with the library's hosts, which run a student program; these tests never start it.
int Main() { return 0; }

namespace {

// Each table entry is run through ErrorOf and its result compared with the same message, so a
// newly guarded call needs only one more row here.
TEST(BeforeInitGraphics, GuardedCallsFail) {
    // The rows with bad arguments, such as a pen width of 0 or a pause of -1, expect the
    // InitGraphics message too. This pins the order of checks: a function must test for
    // initialisation before it validates its arguments.
    const struct {
        const char *name;
        // Wrapping the call in a lambda delays it until ErrorOf runs it; building the table calls
        // nothing in the library.
        std::function<void()> call;
    } guarded[] = {
        {"GetWindowWidth", [] { GetWindowWidth(); }},
        {"GetWindowHeight", [] { GetWindowHeight(); }},
        {"GetCurrentX", [] { GetCurrentX(); }},
        {"GetCurrentY", [] { GetCurrentY(); }},
        {"DefineColor", [] { DefineColor("Mauve", 0.5, 0.2, 0.5); }},
        {"DefineColor out of range", [] { DefineColor("Mauve", 2, 0, 0); }},
        {"SetPenColor", [] { SetPenColor("Black"); }},
        {"SetPenColorRGB", [] { SetPenColorRGB(0, 0, 0); }},
        {"GetPenColor", [] { GetPenColor(); }},
        {"SetEraseMode", [] { SetEraseMode(true); }},
        {"GetEraseMode", [] { GetEraseMode(); }},
        {"SetPenWidth", [] { SetPenWidth(3); }},
        {"SetPenWidth below 1", [] { SetPenWidth(0); }},
        {"GetPenWidth", [] { GetPenWidth(); }},
        {"SetSmoothing", [] { SetSmoothing(true); }},
        {"GetSmoothing", [] { GetSmoothing(); }},
        {"Pause", [] { Pause(0); }},
        {"Pause negative", [] { Pause(-1); }},
        {"WaitForMouseDown", [] { WaitForMouseDown(); }},
        {"WaitForMouseUp", [] { WaitForMouseUp(); }},
        {"MouseButtonIsDown", [] { MouseButtonIsDown(); }},
        {"GetMouseX", [] { GetMouseX(); }},
        {"GetMouseY", [] { GetMouseY(); }},
        {"MovePen", [] { MovePen(1, 1); }},
        {"DrawLine", [] { DrawLine(1, 0); }},
        {"DrawArc", [] { DrawArc(1, 0, 90); }},
        {"DrawEllipticalArc", [] { DrawEllipticalArc(1, 2, 0, 90); }},
        {"DrawRectangle", [] { DrawRectangle(1, 1); }},
        {"DrawCircle", [] { DrawCircle(1); }},
        {"StartFilledRegion", [] { StartFilledRegion(0.5); }},
        {"StartFilledRegion out of range", [] { StartFilledRegion(2); }},
        {"EndFilledRegion", [] { EndFilledRegion(); }},
        {"DrawNamedPicture", [] { DrawNamedPicture("none.png"); }},
    };
    for (const auto &c : guarded) {
        // EXPECT_EQ lets the loop carry on after a mismatch, so one run reports every failing row,
        // and the streamed name tells which it was.
        EXPECT_EQ(ErrorOf(c.call), "InitGraphics has not been called") << c.name;
    }
}

// Order matters: the defaults are read before the setters change them, and the closing GetCurrentX
// check must stay last to cover all the calls above it.
TEST(BeforeInitGraphics, UnguardedCallsWork) {
    EXPECT_EQ(GetCoordinateSystem(), "cartesian");
    EXPECT_EQ(GetWindowTitle(), "Graphics Window");
    SetWindowTitle("Mine");
    EXPECT_EQ(GetWindowTitle(), "Mine");
    SetWindowSize(3, 2);
    UpdateDisplay();
    EXPECT_EQ(GetXResolution(), 72);  // No screen here: the documented default.
    EXPECT_EQ(GetYResolution(), 72);
    // Without a screen the width is 0, while the resolution falls back to 72.
    EXPECT_EQ(GetFullScreenWidth(), 0);
    // Mixed-case names are accepted but read back in lower case: "SCREEN" becomes "screen".
    SetCoordinateSystem("SCREEN");
    EXPECT_EQ(GetCoordinateSystem(), "screen");
    SetCoordinateSystem("Cartesian");
    EXPECT_EQ(GetCoordinateSystem(), "cartesian");
    // Elapsed time varies between runs, so only its lower bound is checked.
    EXPECT_GE(GetElapsedTime(), 0);
    // None of them started the library.
    EXPECT_EQ(ErrorOf([] { GetCurrentX(); }), "InitGraphics has not been called");
}

}  // namespace
