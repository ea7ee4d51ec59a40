// SPDX-License-Identifier: Zlib
// The graphics library with no window system, as in the terminal host: units and rounding,
// colors, the drawing bracket, the PNG snapshot and the waits that cannot happen. One
// InitGraphics for the whole program, at 72 pixels per inch, the default size, "cartesian".
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>
#include <vantry.h>

#include "tests/support/error_of.h"

#include "tests/support/graphics_fixture.h"

// Linked with the library's hosts, which run a student program; these tests never start it.
int Main() { return 0; }

namespace {

using namespace graphics_fixture;

// Takes pixels with v running down from the top, unlike the library's own DrawLine, which works in
// the current units. The bracket holds the drawing lock until the function returns, and prepare()
// has to come before the drawing so that the surface has the current pen color and erase mode.
void DrawLine(int h1, int v1, int h2, int v2) {
    DrawingBracket bracket;
    bracket.prepare();
    bracket.surface()->moveTo(h1, v1);
    bracket.surface()->lineTo(h2, v2);
}

// Leaves the pen where it is, and a region as it is: the defaults InitGraphics gives are tested
// as it left them.
class Graphics : public GraphicsTest {
protected:
    // Resets only the color, the erase mode and the pixels. The current point, the coordinate
    // system and the color table carry over from one test to the next, so the test of the defaults
    // has to run before those that change them.
    void SetUp() override {
        SetPenColor("Black");
        SetEraseMode(false);
        ClearBuffer();
    }
    // Empty so that the base class's cleanup does not run. A test that switches the coordinate
    // system for good has to switch it back itself.
    void TearDown() override {}
};

// The immediate waits that succeed are the smaller of the signals sent and the maximum: 3 signals
// with a maximum of 1 leave one pending, and 2 with a maximum of 0 leave none. A wait of 0 returns
// false at once when nothing is pending, which ends the counting loop.
TEST(Semaphores, HoldAtMostTheirMaximumOfPendingSignals) {
    const struct {
        int maximum, signalCount, immediateWaits;
    } cases[] = {{1, 0, 0}, {1, 1, 1}, {1, 3, 1}, {0, 2, 0}, {3, 5, 3}};
    for (const auto &c : cases) {
        Semaphore sema(c.maximum, 0);
        for (int i = 0; i < c.signalCount; ++i) sema.signal();
        int succeeded = 0;
        while (sema.wait(0)) ++succeeded;
        EXPECT_EQ(succeeded, c.immediateWaits) << "maximum " << c.maximum << ", " << c.signalCount << " signals";
    }
}

// The sleep gives the wait time to begin first, but the test does not depend on it: a signal that
// came early would stay pending and the wait would take it. The check is an EXPECT so that join()
// is reached even on failure; destroying a thread that is still joinable ends the program.
TEST(Semaphores, ASignalFromAnotherThreadEndsAnEndlessWait) {
    Semaphore sema(1, 0);
    std::thread signaller([&] {
        usleep(20'000);
        sema.signal();
    });
    EXPECT_TRUE(sema.wait(kWaitForever));
    signaller.join();
}

TEST_F(Graphics, StartsWithTheDefaults) {
    EXPECT_EQ(GetPenColor(), "Black");
    EXPECT_FALSE(GetEraseMode());
    EXPECT_EQ(GetCurrentX(), 0);
    EXPECT_EQ(GetCurrentY(), 0);
    // 7 by 4 inches at 72 pixels per inch, hence the 504 by 288 pixels of the bounds below.
    // PixelRect lists top, left, bottom, right, so the height comes before the width there.
    EXPECT_EQ(GetWindowWidth(), 7);
    EXPECT_EQ(GetWindowHeight(), 4);
    EXPECT_EQ(GetXResolution(), 72);
    EXPECT_EQ(textFont, "Default");
    EXPECT_EQ(pointSize, 10);
    EXPECT_EQ(textStyle, 0);
    EXPECT_EQ(osWindow->bounds(), (PixelRect{0, 0, 288, 504}));
}

// Halves round up, towards positive infinity, and not away from zero: 2.5 gives 3 but -2.5 gives
// -2. In "cartesian" y grows upwards from the bottom edge, so ScaleY(1) is 288 - 72 = 216.
TEST_F(Graphics, UnitsAndRounding) {
    const struct {
        const char *what;
        double got, want;
    } cases[] = {
        {"Round(2.5)", double(Round(2.5)), 3},
        {"Round(-2.5)", double(Round(-2.5)), -2},
        {"Round(-0.5)", double(Round(-0.5)), 0},
        {"Round(2.4999)", double(Round(2.4999)), 2},
        // A product short of a half by less than the nudge still rounds up.
        {"PixelsX just short of 2.5 px", double(PixelsX((2.5 - 4e-12) / 72)), 3},
        {"PixelsY just short of 2.5 px", double(PixelsY((2.5 - 4e-12) / 72)), 3},
        {"PixelsX well short of 2.5 px", double(PixelsX(2.49 / 72)), 2},
        {"PixelsX(1 inch)", double(PixelsX(1)), 72},
        {"ScaleX(1)", double(ScaleX(1)), 72},
        {"ScaleY(0) at the bottom", double(ScaleY(0)), 288},
        {"ScaleY(4) at the top", double(ScaleY(4)), 0},
        {"ScaleY(1)", double(ScaleY(1)), 216},
        {"UnitsX(36)", UnitsX(36), 0.5},
        {"UnitsY(144)", UnitsY(144), 2},
        {"Radians(180)", Radians(180), 3.1415926535},
        {"Radians(90)", Radians(90), 90 * 3.1415926535 / 180},
        {"Min(3, -4)", double(Min(3, -4)), -4},
        {"Max(3, -4)", double(Max(3, -4)), 3},
    };
    // The doubles are compared exactly, with no tolerance, so the Radians rows also pin down the
    // value of pi that the library uses.
    for (const auto &c : cases) EXPECT_EQ(c.got, c.want) << c.what;

    // In "screen" the units are pixels and y grows downwards, so the scaling leaves numbers as
    // they are. The nudge before rounding applies here too.
    InSystem screen("screen");
    EXPECT_EQ(PixelsX(2.5 - 4e-12), 3);
    EXPECT_EQ(ScaleY(10), 10);
    EXPECT_EQ(ScaleY(0), 0);
    EXPECT_EQ(UnitsX(36), 36);
}

// Each edge is cut to 16 bits by itself: 40000 becomes 40000 - 65536 = -25536 and 40010 becomes
// -25526, so the width is still 10. When only one edge wraps, as in 32767 + 1 = -32768, the width
// comes out as -32768 - 32767 = -65535.
TEST_F(Graphics, RectanglesKeepSixteenBits) {
    const struct {
        int x, y, width, height;
        PixelRect want;
        int wantWidth;
    } cases[] = {
        {0, 45, 504, 288, {45, 0, 333, 504}, 504},
        {-10, -20, 5, 5, {-20, -10, -15, -5}, 5},
        {40000, 0, 10, 10, {0, -25536, 10, -25526}, 10},  // Cut, not clamped.
        {32767, 0, 1, 0, {0, 32767, 0, -32768}, -65535},  // RectWidth widens before subtracting.
    };
    for (const auto &c : cases) {
        PixelRect r;
        SetRectFromSize(r, c.x, c.y, c.width, c.height);
        EXPECT_EQ(r, c.want) << c.x << "," << c.y;
        EXPECT_EQ(RectWidth(r), c.wantWidth) << c.x;
        EXPECT_EQ(RectHeight(r), int(c.want.bottom) - int(c.want.top));
    }
}

TEST_F(Graphics, CoordinateSystemNames) {
    const struct {
        const char *name;
        const char *want;  // nullptr: rejected.
    } cases[] = {{"screen", "screen"}, {"SCREEN", "screen"}, {"sCrEeN", "screen"}, {"Cartesian", "cartesian"},
                 {"screens", nullptr}, {"", nullptr},          {" screen", nullptr}, {"polar", nullptr}};
    for (const auto &c : cases) {
        // Starts each case from a known system, so that a rejected name can be seen to have left
        // it alone.
        SetCoordinateSystem("screen");
        const std::string error = ErrorOf([&] { SetCoordinateSystem(c.name); });
        if (c.want) {
            EXPECT_EQ(error, "(no error)") << c.name;
            EXPECT_EQ(GetCoordinateSystem(), c.want) << c.name;
        } else {
            // The message names InitGraphics although the call was to SetCoordinateSystem, and
            // quotes the name as it was given.
            EXPECT_EQ(error, std::string("InitGraphics: Undefined coordinate system (") + c.name + ")");
            EXPECT_EQ(GetCoordinateSystem(), "screen") << "changed by " << c.name;
        }
    }
    // Later tests count in inches from the bottom, and TearDown does not restore this.
    SetCoordinateSystem("cartesian");
}

TEST_F(Graphics, WindowSizeIsFixedOnceStarted) {
    // The call is accepted without an error and simply has no effect on the size.
    SetWindowSize(400, 300);
    EXPECT_EQ(GetWindowWidth(), 7);
    EXPECT_EQ(GetWindowHeight(), 4);
    // A change of system does not convert the stored size.
    InSystem screen("screen");
    // Still 7, the number stored in inches, and not 504.
    EXPECT_EQ(GetWindowWidth(), 7);
}

TEST_F(Graphics, PredefinedColors) {
    const struct {
        const char *name;
        double red, green, blue;
    } table[] = {{"Black", 0, 0, 0},          {"Dark Gray", 0.35, 0.35, 0.35}, {"Gray", 0.6, 0.6, 0.6},
                 {"Light Gray", 0.75, 0.75, 0.75}, {"White", 1, 1, 1},          {"Red", 1, 0, 0},
                 {"Yellow", 1, 1, 0},         {"Green", 0, 1, 0},              {"Cyan", 0, 1, 1},
                 {"Blue", 0, 0, 1},           {"Magenta", 1, 0, 1}};
    // At least, not exactly: the table is shared by the whole program, and other tests add colors
    // to it.
    ASSERT_GE(colorTable.size(), std::size(table));
    auto entry = colorTable.begin();
    std::vector<std::string> order;
    for (const auto &c : table) {
        SetPenColor(c.name);
        EXPECT_EQ(GetPenColor(), c.name);
        EXPECT_EQ(penColor.red, c.red) << c.name;
        EXPECT_EQ(penColor.green, c.green) << c.name;
        EXPECT_EQ(penColor.blue, c.blue) << c.name;
    }
    // The table is ordered ignoring case.
    for (auto next = std::next(entry); next != colorTable.end(); ++entry, ++next) {
        EXPECT_LT(strcasecmp(entry->first.c_str(), next->first.c_str()), 0);
    }
}

// Every named color of CSS, in any case, paints its own red, green and blue exactly; the eleven
// keep their mix and spelling where CSS has their name, and names one space apart are two colors.
TEST_F(Graphics, TheWebsNamedColorsPaintTheirOwnValues) {
    // Only nine of the eleven are listed. "Dark Gray" and "Light Gray" are left out because CSS
    // spells its own without the space, and those are separate colors that must paint the CSS
    // values.
    const std::string eleven[] = {"Black", "Gray", "White", "Red", "Yellow", "Green", "Cyan", "Blue", "Magenta"};
    // A line of no length paints the single pixel under the pen: 1 inch across and 1 inch up is h
    // = 72, v = 288 - 72 = 216. The :: is needed because the four-argument DrawLine above hides
    // the library's from an unqualified call.
    auto pixelIn = [](const std::string &name) {
        SetPenColor(name);
        MovePen(1, 1);
        ::DrawLine(0, 0);
        return osWindow->pixel(72, 216);
    };
    ASSERT_EQ(kWebColorCount, 148u);
    std::set<std::string> seen;
    for (std::size_t i = 0; i < kWebColorCount; ++i) {
        const WebColor &color = kWebColors[i];
        std::string lower = color.name, upper = color.name;
        for (char &c : lower) c = char(std::tolower(c));
        for (char &c : upper) c = char(std::toupper(c));
        // Names are compared in lower case, since two that differ only in case would be one color
        // to the lookup.
        EXPECT_TRUE(seen.insert(lower).second) << color.name << " twice";
        const bool own = std::find(std::begin(eleven), std::end(eleven), color.name) != std::end(eleven);
        // A pixel is 0xAARRGGBB with full alpha: Orange, which is 255, 165, 0, gives 0xFFFFA500.
        const std::uint32_t web = 0xFF000000u | std::uint32_t(color.red) << 16 | std::uint32_t(color.green) << 8 | color.blue;
        for (const std::string &name : {lower, upper}) {
            const std::uint32_t got = pixelIn(name);
            // Whatever case was asked for, the pen reports the spelling in the table.
            EXPECT_EQ(GetPenColor(), color.name) << name;
            // The eleven's own mixes are PredefinedColors' to check.
            if (!own) {
                EXPECT_EQ(got, web) << name << std::hex << ": " << got << ", not " << web;
            }
        }
    }
    // Against the standard's own numbers, and the names that differ only in a space.
    const struct {
        const char *name;
        std::uint32_t pixel;
    } known[] = {{"Orange", 0xFFFFA500}, {"rebeccapurple", 0xFF663399}, {"Brown", 0xFFA52A2A},
                 {"DarkGray", 0xFFA9A9A9}, {"DarkGrey", 0xFFA9A9A9},     {"LightGray", 0xFFD3D3D3},
                 {"Grey", 0xFF808080},     {"Lime", 0xFF00FF00},         {"Aqua", 0xFF00FFFF},
                 {"Fuchsia", 0xFFFF00FF},  {"Navy", 0xFF000080},         {"YellowGreen", 0xFF9ACD32}};
    for (const auto &k : known) EXPECT_EQ(pixelIn(k.name), k.pixel) << k.name;
    // The library's mixes win over the CSS values of the same name: Gray is 0.6 rather than 0x80,
    // and Green is full green rather than half. "Grey" above has no such mix and paints the CSS
    // value.
    SetPenColor("Gray");
    EXPECT_EQ(penColor.red, 0.6);
    SetPenColor("Green");
    EXPECT_EQ(penColor.green, 1);
    EXPECT_EQ(penColor.red, 0);
    SetPenColor("Dark Gray");
    EXPECT_EQ(penColor.red, 0.35);
    // Case is ignored but spaces are not, so this does not find the CSS name SkyBlue.
    EXPECT_EQ(ErrorOf([] { SetPenColor("Sky Blue"); }), "Undefined color: Sky Blue");
}

TEST_F(Graphics, ColorLookupIgnoresCaseAndKeepsTheLastName) {
    SetPenColor("dark gray");
    EXPECT_EQ(GetPenColor(), "Dark Gray");

    // The table outlives the test, so the color stays redefined for whatever runs later.
    DefineColor("Teal", 0, 0.5, 0.5);
    const std::size_t size = colorTable.size();
    DefineColor("TEAL", 0, 0.25, 0.25);  // The same entry, renamed.
    EXPECT_EQ(colorTable.size(), size);
    SetPenColor("teal");
    EXPECT_EQ(GetPenColor(), "TEAL");
    EXPECT_EQ(penColor.green, 0.25);

    // The pen holds a copy: redefining its color changes nothing until it is chosen again.
    DefineColor("Teal", 0, 0.75, 0.75);
    EXPECT_EQ(GetPenColor(), "TEAL");
    EXPECT_EQ(penColor.green, 0.25);
    SetPenColor("TeAl");
    EXPECT_EQ(GetPenColor(), "Teal");
    EXPECT_EQ(penColor.green, 0.75);

    // "Custom RGB" is only what the pen reports. It never enters the table, so the size stays the
    // same and the name cannot be chosen.
    SetPenColorRGB(0.5, 0.5, 0.5);
    EXPECT_EQ(GetPenColor(), "Custom RGB");
    EXPECT_EQ(colorTable.size(), size);
    EXPECT_EQ(ErrorOf([] { SetPenColor("Custom RGB"); }), "Undefined color: Custom RGB");
    EXPECT_EQ(ErrorOf([] { SetPenColor("No Such Hue"); }), "Undefined color: No Such Hue");
}

TEST_F(Graphics, IntensityBounds) {
    const struct {
        double red, green, blue;
        bool accepted;
    } cases[] = {{0, 0, 0, true},      {1, 1, 1, true},      {-0.001, 0, 0, false}, {1.5, 0, 0, false},
                 {0, -0.1, 0, false},  {0, 1.0001, 0, false}, {0, 0, -0.1, false},  {0, 0, 2, false}};
    for (const auto &c : cases) {
        // A known color to fall back on: after a rejected call the pen must still be this blue.
        SetPenColor("Blue");
        const std::size_t size = colorTable.size();
        const std::string defined = ErrorOf([&] { DefineColor("Probe", c.red, c.green, c.blue); });
        const std::string set = ErrorOf([&] { SetPenColorRGB(c.red, c.green, c.blue); });
        if (c.accepted) {
            EXPECT_EQ(defined, "(no error)");
            EXPECT_EQ(set, "(no error)");
            EXPECT_EQ(GetPenColor(), "Custom RGB");
        } else {
            EXPECT_EQ(defined, "DefineColor: All color intensities must be between 0 and 1") << c.red << c.green << c.blue;
            EXPECT_EQ(set, "SetPenColor: All color intensities must be between 0 and 1");
            EXPECT_EQ(GetPenColor(), "Blue");
            EXPECT_EQ(penColor.blue, 1);
            EXPECT_EQ(colorTable.size(), size);
        }
    }
}

// The intensity is multiplied by 65535 and the fraction dropped: 0.5 gives 32767.5, kept as 32767,
// and 0.35 gives 22937.25, kept as 22937.
TEST_F(Graphics, IntensitiesBecomeSixteenBitsTruncated) {
    const struct {
        double intensity;
        std::uint16_t want;
    } cases[] = {{0, 0}, {1, 65535}, {0.5, 32767}, {0.35, 22937}, {0.75, 49151}};
    for (const auto &c : cases) EXPECT_EQ(Intensity16(c.intensity), c.want) << c.intensity;
}

TEST_F(Graphics, BracketPaintsInThePenColorAndClearsInEraseMode) {
    SetPenColor("Magenta");
    DrawLine(10, 20, 30, 20);
    // Both ends of a line are painted, so h from 10 to 30 is 21 pixels; the row above shows that
    // the line is one pixel thick.
    for (int h = 0; h < 504; ++h) {
        EXPECT_EQ(osWindow->pixel(h, 20), h >= 10 && h <= 30 ? 0xFFFF00FFu : kWhite) << h;
        EXPECT_EQ(osWindow->pixel(h, 19), kWhite) << h;
    }
    SetEraseMode(true);
    DrawLine(15, 20, 25, 20);
    for (int h = 0; h < 504; ++h) {
        // Erasing 15 to 25, ends included, leaves 10 to 14 and 26 to 30.
        const bool painted = (h >= 10 && h < 15) || (h > 25 && h <= 30);
        EXPECT_EQ(osWindow->pixel(h, 20), painted ? 0xFFFF00FFu : kWhite) << h;
    }
    // The modes set by prepare() stay on the surface after the bracket has closed, for text as
    // well as for lines.
    EXPECT_EQ(osWindow->penMode(), kPenClear);
    EXPECT_EQ(osWindow->textMode(), kTextClear);
}

TEST_F(Graphics, AnErrorInsideABracketLeavesTheLockFree) {
    EXPECT_THROW(
        {
            DrawingBracket bracket;
            Error("Region: boom");
        },
        ErrorException);
    // Unwinding closes the bracket, which frees the lock. try_lock() reports a lock that was left
    // held, where lock() could hang the test.
    ASSERT_TRUE(osLock->try_lock());
    osLock->unlock();
    EXPECT_TRUE(needsFlush);
}

TEST_F(Graphics, ACopyWaitsForTheDrawingThatHoldsTheLock) {
    std::atomic<bool> copyStarted{false};
    // Declared outside the block so that it can be joined after the bracket has closed. Joining
    // inside would deadlock: the copier waits for the lock and this thread would wait for the
    // copier.
    std::thread copier;
    {
        DrawingBracket bracket;
        bracket.prepare();
        bracket.surface()->moveTo(0, 0);
        bracket.surface()->lineTo(0, 0);
        copier = std::thread([&] {
            copyStarted = true;
            WriteSnapshot();  // The same lock the flush timer's copy takes.
        });
        while (!copyStarted) std::this_thread::yield();
        // copyStarted is set before the copy is asked for, so seeing it true does not mean the
        // copier has reached the lock yet.
        usleep(50'000);  // Gives an unlocked copy every chance to see the half-made drawing.
        bracket.surface()->lineTo(100, 0);
    }
    copier.join();
    // A copy that had not waited would show the first pixel without the last.
    EXPECT_EQ(gWindow.load()->shownPixel(0, 0), kBlack);
    EXPECT_EQ(gWindow.load()->shownPixel(100, 0), kBlack);
    EXPECT_FALSE(needsFlush);
}

TEST_F(Graphics, UpdateDisplayCopiesTheBufferPixelForPixel) {
    SetPenColorRGB(0.2, 0.4, 0.6);
    DrawLine(5, 5, 200, 100);
    SetPenColor("Red");
    DrawLine(0, 287, 503, 287);
    EXPECT_NE(gWindow.load()->shownPixel(503, 287), 0xFFFF0000u);  // Not before it is asked for.
    UpdateDisplay();
    // Counts the differences so that a bad copy gives one failure, not one for each of 504 * 288 =
    // 145152 pixels.
    int differing = 0;
    for (int v = 0; v < 288; ++v) {
        for (int h = 0; h < 504; ++h) differing += gWindow.load()->shownPixel(h, v) != osWindow->pixel(h, v);
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(gWindow.load()->shownPixel(503, 287), 0xFFFF0000u);
}

TEST_F(Graphics, PauseChecksItsArgumentBeforeRefreshing) {
    DrawLine(1, 1, 2, 2);
    EXPECT_EQ(ErrorOf([] { Pause(-1); }), "Cannot call Pause() with a negative value");
    // The rejected call must not have shown the drawing.
    EXPECT_TRUE(needsFlush);
    Pause(0);
    EXPECT_FALSE(needsFlush);
    DrawLine(1, 1, 2, 2);
    // Less than a millisecond, yet the buffer is still copied to the window, as it is for 0.
    Pause(0.0004);
    EXPECT_FALSE(needsFlush);
}

// With no window no click can ever come, so the waits raise an error where they would otherwise
// never return, and they leave no wait marked as under way. The pointer reads as pixel 0,0, the
// top left corner, which is y = 4 in "cartesian".
TEST_F(Graphics, NoWindowToWaitForOrPoint) {
    EXPECT_EQ(ErrorOf([] { WaitForMouseDown(); }), "WaitForMouseDown: no graphics window to click in");
    EXPECT_EQ(ErrorOf([] { WaitForMouseUp(); }), "WaitForMouseUp: no graphics window to click in");
    EXPECT_FALSE(waitingForDown);
    EXPECT_FALSE(MouseButtonIsDown());
    EXPECT_EQ(GetMouseX(), 0);
    EXPECT_EQ(GetMouseY(), 4);
}

TEST_F(Graphics, ASecondInitGraphicsOnlyErases) {
    DefineColor("Olive", 0.5, 0.5, 0);
    SetPenColor("Olive");
    SetEraseMode(true);
    cx = 1.5;
    // Off while drawing, so that there really is a painted line for InitGraphics to erase, then on
    // again to show that the mode survives the call.
    SetEraseMode(false);
    DrawLine(3, 3, 9, 3);
    SetEraseMode(true);
    InitGraphics();
    EXPECT_EQ(osWindow->pixel(3, 3), kWhite);
    EXPECT_EQ(GetPenColor(), "Olive");
    EXPECT_TRUE(GetEraseMode());
    EXPECT_EQ(GetCurrentX(), 1.5);
    EXPECT_TRUE(needsFlush);
    // Put back by hand, since neither SetUp nor TearDown resets it.
    cx = 0;
}

}  // namespace
