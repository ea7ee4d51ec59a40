// SPDX-License-Identifier: Zlib
// The graphics window on an offscreen screen of 1440 x 900 pixels at the resolution the test is
// registered with: its place and size, its title, refreshes through the flush timer, the copy
// under the lock, and mouse presses ending the waits. The tests run on the main thread and let
// its event loop run the timers with processEvents.
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <vantry.h>

#include "console/framework/framework_app.h"
#include "graphics/host.h"
#include "tests/support/graphics_seam.h"

int Main() { return 0; }  // The hosts are linked in; this program never runs them.

namespace {

using namespace vantry::seam;
using namespace std::chrono_literals;

constexpr std::uint32_t kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;

void RunEvents() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        usleep(2000);
    }
}

QWidget *GraphicsWidget() {
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (dynamic_cast<GraphicsWindow *>(w)) return w;
    }
    return nullptr;
}

void DrawPixel(int h, int v) {
    DrawingBracket bracket;
    bracket.prepare();
    bracket.surface()->moveTo(h, v);
    bracket.surface()->lineTo(h, v);
}

// Waits, with the event loop running, for a wait on another thread to end.
bool Ends(std::future<void> &done, std::chrono::milliseconds within) {
    const auto deadline = std::chrono::steady_clock::now() + within;
    while (std::chrono::steady_clock::now() < deadline) {
        if (done.wait_for(0ms) == std::future_status::ready) return true;
        RunEvents();
    }
    return done.wait_for(0ms) == std::future_status::ready;
}

class GraphicsWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (initialized) return;
        SetWindowTitle("Set Before Init");
        InitGraphics();
        RunEvents();
    }
};

TEST_F(GraphicsWindowTest, IsPlacedAndSizedFromTheResolution) {
    const int dpi = int(GetYResolution());
    const struct {
        int dpi, top, width, height;
    } known[] = {{72, 45, 504, 288}, {96, 54, 672, 384}};
    QWidget *window = GraphicsWidget();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    bool checked = false;
    for (const auto &k : known) {
        if (k.dpi != dpi) continue;
        checked = true;
        EXPECT_EQ(window->geometry().size(), QSize(k.width, k.height));
        EXPECT_EQ(window->geometry().top(), k.top);
        // This platform may put the content inside a frame of its own; its left edge is at 0.
        EXPECT_TRUE(window->geometry().left() == 0 || window->frameGeometry().left() == 0)
            << window->geometry().left() << " " << window->frameGeometry().left();
        EXPECT_EQ(osWindow->bounds(), (PixelRect{0, 0, std::int16_t(k.height), std::int16_t(k.width)}));
    }
    EXPECT_TRUE(checked) << "no expectations at " << dpi << " dpi";
    EXPECT_EQ(window->minimumSize(), window->maximumSize());  // Not resizable.
    // Closing it quits; minimising stays; maximising would only add white around the buffer.
    EXPECT_TRUE(window->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(GetFullScreenWidth(), 1440.0 / dpi);
    EXPECT_EQ(GetFullScreenHeight(), 900.0 / dpi);
}

TEST_F(GraphicsWindowTest, TakesTheTitleGivenBeforeAndAfterInit) {
    QWidget *window = GraphicsWidget();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Set Before Init");
    SetWindowTitle("Caf\x8E");  // Mac OS Roman bytes: no UTF-8.
    RunEvents();
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Caf\u00e9"));
    SetWindowTitle("Caf\xC3\xA9 \xE2\x82\xAC \xC5\x82\xC3\xB3" "d\xC5\xBA");  // UTF-8.
    RunEvents();
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Café € łódź"));
    SetWindowTitle("Graphics Window");
    RunEvents();
}

TEST_F(GraphicsWindowTest, DrawingShowsOnlyAfterUpdateDisplay) {
    GraphicsWindow *window = gWindow.load();
    InitGraphics();  // Erases.
    UpdateDisplay();
    RunEvents();
    DrawPixel(7, 9);
    DrawPixel(8, 9);
    RunEvents();
    EXPECT_EQ(window->shownPixel(7, 9), kWhite);
    EXPECT_EQ(osWindow->pixel(7, 9), kBlack);
    UpdateDisplay();
    RunEvents();
    EXPECT_EQ(window->shownPixel(7, 9), kBlack);
    EXPECT_EQ(window->shownPixel(8, 9), kBlack);
    EXPECT_EQ(window->shownPixel(9, 9), kWhite);
    EXPECT_FALSE(needsFlush);
}

TEST_F(GraphicsWindowTest, ACopyThatFiresDuringABracketShowsTheFinishedDrawing) {
    GraphicsWindow *window = gWindow.load();
    InitGraphics();
    UpdateDisplay();
    RunEvents();
    std::atomic<bool> inside{false};
    std::thread student([&] {
        DrawingBracket bracket;
        bracket.prepare();
        bracket.surface()->moveTo(1, 1);
        bracket.surface()->lineTo(1, 1);
        inside = true;
        usleep(50'000);
        bracket.surface()->lineTo(40, 1);
    });
    while (!inside) std::this_thread::yield();
    needsFlush = true;
    UpdateDisplay();
    RunEvents();  // The copy waits on the lock here.
    student.join();
    EXPECT_EQ(window->shownPixel(1, 1), kBlack);
    EXPECT_EQ(window->shownPixel(40, 1), kBlack);
}

// At this resolution, in the window, rectangles and circles show the pixels of the lines and the
// arc they stand for, filled or not, in both systems; and a color of the web's its own value.
TEST_F(GraphicsWindowTest, ShapesShowThePixelsOfTheirLinesAndArcs) {
    GraphicsWindow *window = gWindow.load();
    const int width = osWindow->bounds().right, height = osWindow->bounds().bottom;
    auto shown = [&](const std::function<void(double)> &draw) {
        InitGraphics();  // Erases.
        for (const char *system : {"cartesian", "screen"}) {
            SetCoordinateSystem(system);
            const double unit = screenCoords ? GetXResolution() : 1;  // An inch in this system.
            draw(unit);
        }
        SetCoordinateSystem("cartesian");
        UpdateDisplay();
        RunEvents();
        std::vector<std::uint32_t> pixels;
        for (int v = 0; v < height; ++v) {
            for (int h = 0; h < width; ++h) pixels.push_back(window->shownPixel(h, v));
        }
        return pixels;
    };
    const auto shapes = shown([](double unit) {
        SetPenColor(screenCoords ? "Orange" : "SteelBlue");
        MovePen(0.3 * unit, 0.7 * unit);
        DrawRectangle(1.13 * unit, 0.61 * unit);
        MovePen(2.37 * unit, 1.11 * unit);
        DrawCircle(0.43 * unit);
        StartFilledRegion(screenCoords ? 1 : 0.5);
        MovePen(4.21 * unit, 1.9 * unit);
        DrawCircle(0.51 * unit);
        MovePen(5.5 * unit, 0.4 * unit);
        DrawRectangle(-0.77 * unit, 0.53 * unit);
        EndFilledRegion();
    });
    const auto calls = shown([](double unit) {
        SetPenColor(screenCoords ? "Orange" : "SteelBlue");
        MovePen(0.3 * unit, 0.7 * unit);
        DrawLine(1.13 * unit, 0), DrawLine(0, 0.61 * unit), DrawLine(-1.13 * unit, 0), DrawLine(0, -0.61 * unit);
        MovePen(2.37 * unit + 0.43 * unit, 1.11 * unit);
        DrawArc(0.43 * unit, 0, 360);
        StartFilledRegion(screenCoords ? 1 : 0.5);
        MovePen(4.21 * unit + 0.51 * unit, 1.9 * unit);
        DrawArc(0.51 * unit, 0, 360);
        EndFilledRegion();
        StartFilledRegion(screenCoords ? 1 : 0.5);
        MovePen(5.5 * unit, 0.4 * unit);
        DrawLine(-0.77 * unit, 0), DrawLine(0, 0.53 * unit), DrawLine(0.77 * unit, 0), DrawLine(0, -0.53 * unit);
        EndFilledRegion();
    });
    EXPECT_TRUE(shapes == calls);
    EXPECT_GT(std::count(shapes.begin(), shapes.end(), 0xFFFFA500u), 1000);  // Orange.
    EXPECT_GT(std::count(shapes.begin(), shapes.end(), 0xFF4682B4u), 100);   // SteelBlue.
}

TEST(FlushTimer, RearmedWhileDueFiresOnce) {
    int fired = 0;
    EventLoopTimer timer([&] { ++fired; });
    for (int i = 0; i < 1000; ++i) timer.fireNow();
    RunEvents();
    EXPECT_EQ(fired, 1);
    timer.fireNow();
    RunEvents();
    EXPECT_EQ(fired, 2);
    RunEvents();
    EXPECT_EQ(fired, 2);  // Dormant until armed again.
}

TEST(FlushTimer, ArmedFromItsHandlerComesDueAgain) {
    int fired = 0;
    EventLoopTimer *timer = nullptr;
    EventLoopTimer rearming([&] {
        if (++fired < 3) timer->fireNow();
    });
    timer = &rearming;
    rearming.fireNow();
    RunEvents();
    EXPECT_EQ(fired, 3);
}

class MouseTest : public GraphicsWindowTest {};

TEST_F(MouseTest, APressInTheContentEndsWaitForMouseDown) {
    QWidget *window = GraphicsWidget();
    ASSERT_NE(window, nullptr);
    // A press while nobody waits is not remembered.
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(10, 10));
    auto done = std::async(std::launch::async, [] { WaitForMouseDown(); });
    while (!waitingForDown) std::this_thread::yield();
    // Neither a release nor a press that the window did not get ends it.
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(Ends(done, 200ms));
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(20, 20));
    const bool ended = Ends(done, 5000ms);
    EXPECT_TRUE(ended);
    if (!ended) mouseDownSema->signal();
    done.get();
    EXPECT_FALSE(waitingForDown);

    auto up = std::async(std::launch::async, [] { WaitForMouseUp(); });
    while (!waitingForUp) std::this_thread::yield();
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(Ends(up, 200ms));
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(10, 10));
    const bool released = Ends(up, 5000ms);
    EXPECT_TRUE(released);
    if (!released) mouseUpSema->signal();
    up.get();
}

// A click whose press and release come together: the release is kept for the WaitForMouseUp
// that follows, and a press right after it for the next WaitForMouseDown; a press kept too long
// is not taken for a new one.
TEST_F(MouseTest, AQuickClickCountsOnceAndOldPressesAreNotKept) {
    QWidget *window = GraphicsWidget();
    ASSERT_NE(window, nullptr);
    auto down = std::async(std::launch::async, [] { WaitForMouseDown(); });
    while (!waitingForDown) std::this_thread::yield();
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(Ends(down, 5000ms));
    down.get();
    auto up = std::async(std::launch::async, [] { WaitForMouseUp(); });
    const bool kept = Ends(up, 5000ms);
    EXPECT_TRUE(kept);
    if (!kept) mouseUpSema->signal();
    up.get();

    // The program is handling that click when the next one comes.
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(20, 20));
    auto next = std::async(std::launch::async, [] {
        WaitForMouseDown();
        WaitForMouseUp();
    });
    const bool nextKept = Ends(next, 5000ms);
    EXPECT_TRUE(nextKept);
    if (!nextKept) {
        mouseDownSema->signal();
        mouseUpSema->signal();
    }
    next.get();

    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(30, 30));
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(30, 30));
    std::this_thread::sleep_for(700ms);
    auto late = std::async(std::launch::async, [] { WaitForMouseDown(); });
    while (!waitingForDown) std::this_thread::yield();
    EXPECT_FALSE(Ends(late, 200ms));
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(40, 40));
    const bool ended = Ends(late, 5000ms);
    EXPECT_TRUE(ended);
    if (!ended) mouseDownSema->signal();
    late.get();
    // Its release comes before WaitForMouseUp again: kept.
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(40, 40));
    auto lastUp = std::async(std::launch::async, [] { WaitForMouseUp(); });
    const bool lastKept = Ends(lastUp, 5000ms);
    EXPECT_TRUE(lastKept);
    if (!lastKept) mouseUpSema->signal();
    lastUp.get();
}

// Where the console goes once the graphics window's frame is known, on a 1440 x 900 screen. The
// wanted frame is the one below a plain title bar: its top 340 down, 250 high.
TEST(FitConsole, BelowTheFrameBesideItOrLowerAndOtherwiseAsWanted) {
    using vantry::gfx::ConsoleFrame;
    struct Case {
        const char *name;
        ConsoleFrame wanted;
        int gx, gy, gw, gh;  // the graphics window's frame, from the top left
        ConsoleFrame fitted;
    };
    const Case cases[] = {
        {"frame above the wanted top", {0, 310, 504, 250}, -1, 25, 506, 309, {0, 310, 504, 250}},
        {"frame reaching past it", {0, 310, 504, 250}, 0, 20, 504, 340, {0, 290, 504, 250}},
        {"no room below, room beside", {0, 0, 720, 250}, -1, 25, 722, 813, {721, 625, 719, 250}},
        {"beside, the width the screen has", {0, 0, 1000, 250}, 0, 25, 900, 813, {900, 625, 540, 250}},
        {"half the height below", {0, 0, 1000, 250}, 0, 25, 1100, 680, {0, 0, 1000, 195}},
        {"no room anywhere", {0, 0, 1000, 250}, 0, 25, 1100, 800, {0, 0, 1000, 250}},
        {"no frame known", {0, 310, 504, 250}, 0, 0, 0, 0, {0, 310, 504, 250}},
    };
    for (const Case &c : cases) {
        const ConsoleFrame got = vantry::gfx::FitConsole(c.wanted, c.gx, c.gy, c.gw, c.gh, 1440, 900);
        EXPECT_EQ((std::vector<int>{got.x, got.y, got.width, got.height}),
                  (std::vector<int>{c.fitted.x, c.fitted.y, c.fitted.width, c.fitted.height}))
            << c.name;
    }
}

}  // namespace

int main(int argc, char **argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests (at discovery, with no screen configured) needs no application.
    if (!GTEST_FLAG_GET(list_tests)) vantry::fw::CreateApplication(argc, argv);
    return RUN_ALL_TESTS();
}
