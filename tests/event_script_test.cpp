// SPDX-License-Identifier: Zlib
// The mouse script: what it reads and the errors it names, and how a headless window plays it
// against a virtual clock: a timeline that readings of the pointer follow, and from which
// waiting calls take presses and releases in order.
#include <gtest/gtest.h>

#include <sstream>

#include "common/clock.h"
#include "graphics/services/event_script.h"

namespace {

using namespace vantry;
using namespace vantry::gfx;

ParsedScript Parse(const std::string &text, int dpi = 72) {
    std::istringstream in(text);
    return ParseEventScript(in, dpi);
}

std::string Steps(const ParsedScript &script) {
    std::ostringstream out;
    for (const ScriptStep &step : script.steps) {
        static const char *names[] = {"move", "press", "release", "wait"};
        out << names[step.kind];
        if (step.kind == ScriptStep::kWait) out << ' ' << int(step.seconds * 1000) << "ms";
        if (step.moves || step.kind == ScriptStep::kMove) out << ' ' << step.h << ',' << step.v;
        out << '@' << step.line << "; ";
    }
    return out.str();
}

TEST(EventScript, ReadsEveryStepWithCommentsUnitsAndBlankLines) {
    const ParsedScript script = Parse(
        "# a click in the middle\n"
        "\n"
        "move 10 20\n"
        "  press   1in 0.5in   # inches, at 72 per inch\n"
        "wait 0.25\n"
        "release 12px -3\n"
        "click\n"
        "click 100.4 99.6 0.5\n"
        "wait 0\n");
    EXPECT_EQ(script.errorLine, 0) << script.error;
    EXPECT_EQ(Steps(script),
              "move 10,20@3; press 72,36@4; wait 250ms@5; release 12,-3@6; press@7; wait 100ms@7; release@7; wait 100ms@7; "
              "press 100,100@8; wait 500ms@8; release@8; wait 100ms@8; wait 0ms@9; ");
    EXPECT_EQ(Steps(Parse("press 1in 2in", 96)), "press 96,192@1; ");
    EXPECT_TRUE(Parse("").steps.empty());
}

TEST(EventScript, NamesTheFirstBadLineAndWhatIsWrong) {
    const struct {
        const char *text;
        int line;
        const char *error;
    } cases[] = {
        {"move 1 2\nmvoe 1 2\n", 2, "unknown step \"mvoe\" (the steps are move, press, release, click or wait)"},
        {"Press 1 2", 1, "unknown step \"Press\" (the steps are move, press, release, click or wait)"},
        {"move 1", 1, "\"move\" takes X and Y"},
        {"move", 1, "\"move\" takes X and Y"},
        {"press 1", 1, "\"press\" takes X and Y, or nothing"},
        {"click 1", 1, "\"click\" takes X and Y (then how long to hold the button), or nothing"},
        {"click 1 2 3 4", 1, "\"click\" takes X and Y (then how long to hold the button), or nothing"},
        {"click 1 2 x", 1, "\"x\" is not a time to hold the button (seconds, 0 or more)"},
        {"click 1 2 -0.1", 1, "\"-0.1\" is not a time to hold the button (seconds, 0 or more)"},
        {"move 1 x", 1, "\"x\" is not a position (pixels, as in 120, or inches, as in 1.5in)"},
        {"move 1cm 2", 1, "\"1cm\" is not a position (pixels, as in 120, or inches, as in 1.5in)"},
        {"move in 2", 1, "\"in\" is not a position (pixels, as in 120, or inches, as in 1.5in)"},
        {"move nan 2", 1, "\"nan\" is not a position (pixels, as in 120, or inches, as in 1.5in)"},
        {"move 1e300 2", 1, "\"1e300\" is not a position (pixels, as in 120, or inches, as in 1.5in)"},
        {"\n\n# fine\nwait -1", 4, "\"wait\" takes one number of seconds, 0 or more"},
        {"wait", 1, "\"wait\" takes one number of seconds, 0 or more"},
        {"wait 1 2", 1, "\"wait\" takes one number of seconds, 0 or more"},
        {"wait inf", 1, "\"wait\" takes one number of seconds, 0 or more"},
        {"wait 1s", 1, "\"wait\" takes one number of seconds, 0 or more"},
    };
    for (const auto &c : cases) {
        const ParsedScript script = Parse(c.text);
        EXPECT_EQ(script.errorLine, c.line) << c.text;
        EXPECT_EQ(script.error, c.error) << c.text;
    }
}

// A window's player on the virtual clock, which each test moves on from where the last left it.
class Player : public ::testing::Test {
protected:
    static void SetUpTestSuite() { clock::UseVirtualTime(); }
    void SetUp() override { start_ = clock::Now(); }

    static ScriptPlayer play(const std::string &text) {
        ParsedScript script = Parse(text);
        EXPECT_EQ(script.errorLine, 0) << script.error;
        return ScriptPlayer(script.steps, 100, 50);
    }
    double elapsed() const { return clock::Now() - start_; }

    double start_ = 0;
};

std::string Where(const Pointer &p) {
    std::ostringstream out;
    out << p.h << ',' << p.v << (p.buttonDown ? " down" : " up") << (p.overContent ? "" : " outside");
    return out.str();
}

TEST_F(Player, ClicksWithNoWaitsGoToTheWaitingCallsInOrder) {
    ScriptPlayer player = play("click 10 20\nclick 30 40\n");
    EXPECT_EQ(Where(player.pointer()), "10,20 down");  // The first step happens as the window opens.
    ASSERT_TRUE(player.take(MouseKind::Down));
    EXPECT_EQ(Where(player.pointer()), "10,20 down");
    ASSERT_TRUE(player.take(MouseKind::Up));
    EXPECT_NEAR(elapsed(), kClickHold, 1e-3);
    EXPECT_EQ(Where(player.pointer()), "10,20 up");
    ASSERT_TRUE(player.take(MouseKind::Down));
    EXPECT_NEAR(elapsed(), kClickHold + kClickRest, 1e-3);
    EXPECT_EQ(Where(player.pointer()), "30,40 down");
    // A wait for a press passes the release on the way; then nothing is left.
    EXPECT_FALSE(player.take(MouseKind::Down));
    EXPECT_EQ(Where(player.pointer()), "30,40 up");
    EXPECT_FALSE(player.take(MouseKind::Up));
}

// A program that polls the button, a reading every hundredth of a second, sees each click of a
// script as one press of its own, however the clicks are spaced.
TEST_F(Player, APollingProgramSeesEveryClick) {
    for (const char *text : {"click 5 5\nclick 6 6\n", "wait 0\nclick 5 5\nwait 0\nclick 6 6\n",
                             "wait 0.1\nclick 5 5\nwait 0.1\nclick 6 6 0.5\n", "press 5 5\nwait 0.05\nrelease\nclick 6 6\n"}) {
        ScriptPlayer player = play(text);
        std::string presses;
        bool wasDown = false;
        for (int reading = 0; reading < 200; ++reading, clock::Advance(0.01)) {
            const Pointer now = player.pointer();
            if (now.buttonDown && !wasDown) presses += Where(now) + "; ";
            wasDown = now.buttonDown;
        }
        EXPECT_EQ(presses, "5,5 down; 6,6 down; ") << text;
    }
}

// Readings between waiting calls never take a press or release from them, and see the pointer
// where the step just taken left it, not where a step right after it goes.
TEST_F(Player, ReadingsBetweenWaitingCallsLeaveTheClicksToThem) {
    const struct {
        const char *text;
        const char *atPress, *atRelease;
    } cases[] = {
        {"press 10 10\nwait 0\nrelease\n", "10,10 down", "10,10 up"},
        {"press 10 10\nwait 0.000001\nrelease 20 20\n", "10,10 down", "20,20 up"},
        {"press 10 10\nmove 30 5\nrelease\n", "10,10 down", "30,5 up"},
        {"click 10 10\n", "10,10 down", "10,10 up"},
    };
    for (const auto &c : cases) {
        ScriptPlayer player = play(c.text);
        ASSERT_TRUE(player.take(MouseKind::Down)) << c.text;
        EXPECT_EQ(Where(player.pointer()), c.atPress) << c.text;
        EXPECT_EQ(Where(player.pointer()), c.atPress) << c.text;  // GetMouseX, then GetMouseY
        ASSERT_TRUE(player.take(MouseKind::Up)) << c.text;
        EXPECT_EQ(Where(player.pointer()), c.atRelease) << c.text;
    }
}

// A program busy between its waiting calls still gets every click in order, those its readings
// saw go by included.
TEST_F(Player, ClicksThatCameWhileTheProgramWasBusyAreKept) {
    ScriptPlayer player = play("click 1 1\nclick 2 2\nclick 3 3\n");
    ASSERT_TRUE(player.take(MouseKind::Down));
    clock::Advance(5);
    EXPECT_EQ(Where(player.pointer()), "3,3 up");  // the whole script has gone by
    for (int click = 0; click < 3; ++click) {
        EXPECT_TRUE(click == 0 || player.take(MouseKind::Down)) << click;
        EXPECT_TRUE(player.take(MouseKind::Up)) << click;
    }
    EXPECT_FALSE(player.take(MouseKind::Down));
    EXPECT_NEAR(elapsed(), 5, 1e-3);  // none of it waited
}

TEST_F(Player, WaitsMoveTheClockAndTheReadingsOn) {
    ScriptPlayer player = play(
        "move 5 5\n"
        "wait 0.5\n"
        "move 60 10\n"
        "press\n"
        "wait 0.25\n"
        "move 120 10\n"
        "release\n");
    EXPECT_EQ(Where(player.pointer()), "5,5 up");
    clock::Advance(0.4);
    EXPECT_EQ(Where(player.pointer()), "5,5 up");
    clock::Advance(0.1);
    EXPECT_EQ(Where(player.pointer()), "60,10 up");  // the press comes a step later
    clock::Advance(kStepGap);
    EXPECT_EQ(Where(player.pointer()), "60,10 down");
    clock::Advance(0.3);
    EXPECT_EQ(Where(player.pointer()), "120,10 up outside");
    // The press and release the readings saw are still there for waiting calls; then no more.
    EXPECT_TRUE(player.take(MouseKind::Down));
    EXPECT_TRUE(player.take(MouseKind::Up));
    EXPECT_FALSE(player.take(MouseKind::Down));
}

TEST_F(Player, TakingAClickWaitsOutTheWaitsFromWhenTheLastStepHappened) {
    ScriptPlayer player = play("wait 2\nclick 1 1\nwait 1\nclick 2 2 0.5\n");
    ASSERT_TRUE(player.take(MouseKind::Down));
    EXPECT_NEAR(elapsed(), 2, 1e-6);
    ASSERT_TRUE(player.take(MouseKind::Up));
    EXPECT_NEAR(elapsed(), 2 + kClickHold, 1e-6);
    clock::Advance(5);  // The program takes its time before it waits again.
    ASSERT_TRUE(player.take(MouseKind::Down));
    EXPECT_NEAR(elapsed(), 7 + kClickHold, 1e-6);  // The wait was over long ago: no time added.
    EXPECT_EQ(Where(player.pointer()), "2,2 down");
    ASSERT_TRUE(player.take(MouseKind::Up));  // held its half second from when it was taken
    EXPECT_NEAR(elapsed(), 7.5 + kClickHold, 1e-3);
}

TEST_F(Player, AReadingLoopThatNeverPausesStillSeesTheWaitEnd) {
    ScriptPlayer player = play("wait 0.1\npress 3 4\n");
    int readings = 0;
    while (!player.pointer().buttonDown) ASSERT_LT(++readings, 1'000'000);
    EXPECT_GE(elapsed(), 0.1);
}

}  // namespace
