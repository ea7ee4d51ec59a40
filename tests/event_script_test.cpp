// SPDX-License-Identifier: Zlib
// The event script: what it reads and the errors it names, and how a headless window plays it
// against a virtual clock: a timeline that readings of the pointer and the keys follow, and from
// which waiting calls take presses, releases and keys in order. And the names of keys.
#include <gtest/gtest.h>

#include <sstream>

#include "common/clock.h"
#include "graphics/services/event_script.h"
#include "graphics/services/key_names.h"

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
        static const char *names[] = {"move", "press", "release", "wait", "keydown", "keyup"};
        out << names[step.kind];
        if (!step.key.empty()) out << ' ' << step.key;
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

// A key step names its key in any case, as WaitForKey gives it; "key" holds it as "click" holds
// the button; a # alone after a key step is the key.
TEST(EventScript, ReadsKeySteps) {
    const ParsedScript script = Parse(
        "key a\n"
        "keydown SHIFT   # held over the next key\n"
        "key 1 0.5\n"
        "keyup shift\n"
        "key # # the hash key, then a comment\n"
        "keydown #\n"
        "key pageup#comment\n"
        "key \xc3\x89\r\n");
    EXPECT_EQ(script.errorLine, 0) << script.error;
    EXPECT_EQ(Steps(script),
              "keydown a@1; wait 100ms@1; keyup a@1; wait 100ms@1; keydown Shift@2; "
              "keydown 1@3; wait 500ms@3; keyup 1@3; wait 100ms@3; keyup Shift@4; "
              "keydown #@5; wait 100ms@5; keyup #@5; wait 100ms@5; keydown #@6; "
              "keydown PageUp@7; wait 100ms@7; keyup PageUp@7; wait 100ms@7; "
              "keydown \xc3\xa9@8; wait 100ms@8; keyup \xc3\xa9@8; wait 100ms@8; ");
}

TEST(EventScript, NamesTheFirstBadLineAndWhatIsWrong) {
    const struct {
        const char *text;
        int line;
        const char *error;
    } cases[] = {
        {"move 1 2\nmvoe 1 2\n", 2, "unknown step \"mvoe\" (the steps are move, press, release, click, key, keydown, keyup or wait)"},
        {"Press 1 2", 1, "unknown step \"Press\" (the steps are move, press, release, click, key, keydown, keyup or wait)"},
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
        {"key a\nkey Esc", 2, "\"Esc\" is not a key (a to z, 0 to 9, Space, Return, Escape, Tab, Backspace, Delete, Left, "
                             "Right, Up, Down, Home, End, PageUp, PageDown, F1 to F12, Shift, Control, Alt, or one other "
                             "character)"},
        {"keydown ab", 1, "\"ab\" is not a key (a to z, 0 to 9, Space, Return, Escape, Tab, Backspace, Delete, Left, "
                          "Right, Up, Down, Home, End, PageUp, PageDown, F1 to F12, Shift, Control, Alt, or one other "
                          "character)"},
        {"key", 1, "\"key\" takes a key's name (then how long to hold it)"},
        {"key #comment", 1, "\"key\" takes a key's name (then how long to hold it)"},
        {"key a 1 2", 1, "\"key\" takes a key's name (then how long to hold it)"},
        {"key a x", 1, "\"x\" is not a time to hold the key (seconds, 0 or more)"},
        {"key a -1", 1, "\"-1\" is not a time to hold the key (seconds, 0 or more)"},
        {"keydown", 1, "\"keydown\" takes a key's name"},
        {"keyup a 0.5", 1, "\"keyup\" takes a key's name"},
        {"Key a", 1, "unknown step \"Key\" (the steps are move, press, release, click, key, keydown, keyup or wait)"},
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

// A program that polls keys, a reading every hundredth of a second, sees each key step as a
// press of its own, however the steps are spaced; and its readings leave the presses to
// WaitForKey, in order.
TEST_F(Player, APollingProgramSeesEveryKeyAndLeavesThePressesToWaitForKey) {
    for (const char *text : {"key a\nkey b\nkey a\n", "wait 0\nkey a\nwait 0\nkey b\nkey A\n",
                             "wait 0.1\nkey a\nwait 0.1\nkey b 0.5\nwait 0.3\nkey a\n",
                             "keydown a\nwait 0.05\nkeyup a\nclick\nkey b\nkeydown a\nwait 0.02\nkeyup a\n"}) {
        ScriptPlayer player = play(text);
        std::string presses;
        bool wasDown[2] = {false, false};
        for (int reading = 0; reading < 300; ++reading, clock::Advance(0.01)) {
            for (int key : {0, 1}) {
                const bool down = player.keyIsDown(key ? "b" : "a");
                if (down && !wasDown[key]) presses += key ? "b " : "a ";
                wasDown[key] = down;
            }
        }
        EXPECT_EQ(presses, "a b a ") << text;
        std::string taken;
        for (std::string name; player.takeKey(name);) taken += name + " ";
        EXPECT_EQ(taken, "a b a ") << text;
    }
}

// WaitForKey and the mouse's waiting calls each go through the timeline on their own: a wait
// for a key passes over clicks, which are still there for the mouse, and the other way round.
TEST_F(Player, KeysAndClicksAreTakenEachInTheirOwnOrder) {
    ScriptPlayer player = play("click 1 1\nkey a\nclick 2 2\nkey b\n");
    std::string name;
    ASSERT_TRUE(player.takeKey(name));
    EXPECT_EQ(name, "a");
    EXPECT_NEAR(elapsed(), kClickHold + kClickRest, 1e-6);
    EXPECT_TRUE(player.keyIsDown("a"));
    ASSERT_TRUE(player.take(MouseKind::Down));  // the click that went by
    ASSERT_TRUE(player.take(MouseKind::Up));
    EXPECT_NEAR(elapsed(), kClickHold + kClickRest, 1e-3);
    ASSERT_TRUE(player.take(MouseKind::Down));
    EXPECT_NEAR(elapsed(), kClickHold + kClickRest + kKeyHold + kKeyRest, 1e-3);
    EXPECT_EQ(Where(player.pointer()), "2,2 down");
    EXPECT_FALSE(player.keyIsDown("a"));
    ASSERT_TRUE(player.takeKey(name));
    EXPECT_EQ(name, "b");
    EXPECT_FALSE(player.takeKey(name));
    EXPECT_FALSE(player.take(MouseKind::Down));
    EXPECT_FALSE(player.keyIsDown("b"));
}

// Held keys are a set of their own: Shift held over other keys, and the same key down twice
// is down until its keyup.
TEST_F(Player, KeysHeldTogether) {
    ScriptPlayer player = play("keydown Shift\nkey 1\nkeydown a\nkeydown a\nwait 0.5\nkeyup Shift\nwait 0.5\nkeyup a\n");
    clock::Advance(0.05);
    EXPECT_TRUE(player.keyIsDown("Shift"));
    EXPECT_TRUE(player.keyIsDown("1"));
    clock::Advance(0.5);
    EXPECT_TRUE(player.keyIsDown("Shift"));
    EXPECT_FALSE(player.keyIsDown("1"));
    EXPECT_TRUE(player.keyIsDown("a"));
    clock::Advance(0.5);
    EXPECT_FALSE(player.keyIsDown("Shift"));
    EXPECT_TRUE(player.keyIsDown("a"));
    clock::Advance(0.5);
    EXPECT_FALSE(player.keyIsDown("a"));
    std::string taken;
    for (std::string name; player.takeKey(name);) taken += name + " ";
    EXPECT_EQ(taken, "Shift 1 a a ");
}

// A key press no reading saw happens when WaitForKey takes it, and the script's waits after it
// count from then; one that is still to come is waited for.
TEST_F(Player, TakingAKeyWaitsOutTheWaitsFromWhenTheLastStepHappened) {
    ScriptPlayer player = play("wait 1\nkey a\nwait 1\nkey b\n");
    std::string name;
    ASSERT_TRUE(player.takeKey(name));
    EXPECT_NEAR(elapsed(), 1, 1e-6);
    clock::Advance(5);
    ASSERT_TRUE(player.takeKey(name));
    EXPECT_EQ(name, "b");
    EXPECT_NEAR(elapsed(), 6, 1e-6);  // its wait was over long ago
    EXPECT_TRUE(player.keyIsDown("b"));
    clock::Advance(kKeyHold);
    EXPECT_FALSE(player.keyIsDown("b"));
}

TEST(KeyNames, EachNameInAnyCaseAndNothingElse) {
    const struct {
        const char *name, *key;
    } cases[] = {
        {"a", "a"}, {"A", "a"}, {"z", "z"}, {"Z", "z"}, {"f", "f"}, {"F", "f"}, {"0", "0"}, {"9", "9"},
        {"Space", "Space"}, {"SPACE", "Space"}, {"return", "Return"}, {"Escape", "Escape"}, {"eScApE", "Escape"},
        {"tab", "Tab"}, {"BACKSPACE", "Backspace"}, {"delete", "Delete"}, {"left", "Left"}, {"RIGHT", "Right"},
        {"up", "Up"}, {"Down", "Down"}, {"home", "Home"}, {"END", "End"}, {"pageup", "PageUp"},
        {"PAGEDOWN", "PageDown"}, {"f1", "F1"}, {"F10", "F10"}, {"f12", "F12"}, {"shift", "Shift"},
        {"CONTROL", "Control"}, {"alt", "Alt"},
        // Any other character, as itself; the accented letters of Latin-1 in lower case too.
        {"#", "#"}, {"?", "?"}, {"+", "+"}, {"~", "~"}, {"\xc3\xa9", "\xc3\xa9"}, {"\xc3\x89", "\xc3\xa9"},
        {"\xc3\x97", "\xc3\x97"}, {"\xe2\x82\xac", "\xe2\x82\xac"}, {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
        // No key: unknown words, more than one character, blanks and controls, bytes that are not UTF-8.
        {"", ""}, {"Esc", ""}, {"Enter", ""}, {"F0", ""}, {"F13", ""}, {"ab", ""}, {"Page Up", ""}, {"Left ", ""},
        {" ", ""}, {"\t", ""}, {"\n", ""}, {"\x7f", ""}, {"\xc2\xa0", ""}, {"\xe9", ""}, {"\xc3", ""},
        {"\xed\xa0\x80", ""}, {"\xc3\xa9!", ""},
    };
    for (const auto &c : cases) EXPECT_EQ(KeyName(c.name), c.key) << '"' << c.name << '"';
}

TEST_F(Player, AReadingLoopThatNeverPausesStillSeesTheWaitEnd) {
    ScriptPlayer player = play("wait 0.1\npress 3 4\n");
    int readings = 0;
    while (!player.pointer().buttonDown) ASSERT_LT(++readings, 1'000'000);
    EXPECT_GE(elapsed(), 0.1);
}

}  // namespace
