// SPDX-License-Identifier: Zlib
// Starting the graphics library: the window, its buffer, the lock, semaphores and timers, and the
// defaults; the title, the screen's size, erasing the window and ExitGraphics. Over the drawing,
// window and event services of services/ and the framework's hand-over and termination; where
// the console goes is the host's business (host.h).
// May use: common/, errors/, strings/, the framework and graphics/services/; never console/ or sound/.
#include <algorithm>
#include <cstdint>
#include <vantry/errors.h>
#include <vantry/graphics.h>

#include "console/framework/framework_app.h"
#include "graphics/bracket.h"
#include "graphics/host.h"
#include "graphics/state.h"

namespace {

using namespace vantry;
using namespace vantry::gfx;

// Where the graphics window's content starts below the top of the screen.
constexpr double kWindowTopInches = 0.35;
constexpr int kWindowTopPixels = 20;
// The console's top edge lands this fraction of an inch, plus fixed pixels, below the graphics
// window: 0.35 + 0.1 in double arithmetic, which is not 0.45.
constexpr double kConsoleGap = 0.44999999999999996;
// The console's height in the window system's units (pixels on an unscaled screen), title bar
// and menu bar included: on a scaled screen it keeps its rows.
constexpr int kConsoleHeight = 250;

void EraseWindow() {
    DrawingBracket bracket;
    if (Surface *buffer = bracket.surface()) buffer->erase(buffer->bounds());
}

void InitGraphicsState() {
    student.cy = student.cx = 0.0;
    student.eraseMode = false;
    student.penWidth = 1;
    student.smoothing = false;
    student.textFont = "Default";
    student.pointSize = 10;
    student.textStyle = 0;
    student.stateStack = nullptr;
    student.regionState = kNoRegion;
    student.outlineOpen = false;
    SetPenColor("Black");
}

void UpdateTitle() {
    VANTRY_ASSERT_THREAD(kMainThread, "the graphics window's title");
    std::string title;
    {
        const SharedHold held;
        std::lock_guard hold(shared.titleLock);
        title = shared.windowTitle;
    }
    if (GraphicsWindow *window = shared.gWindow.load()) window->setTitle(title);
}

// Student thread: the console's frame below the graphics window and as wide as it, in the
// units in force now. Its top edge is Round(kConsoleGap * yResolution) + kWindowTopPixels + the
// window's height below the top of the screen, in the screen's pixels; y counts up to its
// bottom edge, in the window system's units. A window taller or wider than the screen would
// take the console out of sight: it stays on the screen instead.
ConsoleFrame ConsoleBelowWindow() {
    const double ratio = ScreenPixelRatio();
    int screenWidth, screenHeight;
    ScreenSize(screenWidth, screenHeight);
    const std::int64_t top = std::int64_t(Round(kConsoleGap * student.yResolution)) + kWindowTopPixels +
                             PixelsY(student.windowHeight);
    const double y = std::max((PixelsY(GetFullScreenHeight()) - top) / ratio - kConsoleHeight, 0.0);
    const double width = std::min(PixelsX(student.windowWidth) / ratio, screenWidth / ratio);
    return {Round(0.0), Round(y), Round(width), kConsoleHeight};
}

// Main thread, once: the window appears and the console moves below it, then out from under
// the window manager's frame once that is known.
void ShowWindows(ConsoleFrame console) {
    VANTRY_ASSERT_THREAD(kMainThread, "the graphics window and the console's placement (gfx::mainThread)");
    GraphicsWindow *window = shared.gWindow.load();
    window->show();
    if (!mainThread.placeConsole) return;
    mainThread.placeConsole(console);
    window->whenFramed([window, console] {
        int screenWidth, screenHeight;
        ScreenSize(screenWidth, screenHeight);
        const double ratio = ScreenPixelRatio();
        const ScreenFrame frame = window->frame();
        // Placed again even where nothing changed: the console's own frame may have been
        // unknown the first time, which put its content where its frame should be.
        mainThread.placeConsole(FitConsole(console, frame.x, frame.y, frame.width, frame.height,
                                           int(screenWidth / ratio), int(screenHeight / ratio)));
    });
}

void CreateGraphicsWindow() {
    PixelRect content;
    SetRectFromSize(content, Round(0.0), Round(kWindowTopInches * student.yResolution) + kWindowTopPixels,
                    PixelsX(student.windowWidth), PixelsY(student.windowHeight));
    GraphicsWindow *window = GraphicsWindow::Create(content);
    if (!window) Error("InitGraphics: Can't create window");
    shared.copyCostsNothing = window->copiesWhenLookedAt();
    shared.gWindow = window;
    SetWindowTitle(GetWindowTitle());
    {
        // A copy to the window may already be asked for from another thread.
        std::lock_guard hold(*offscreen.osLock);
        offscreen.osWindow = Surface::Create(content);
        if (offscreen.osWindow) offscreen.osWindow->erase(offscreen.osWindow->bounds());
    }
    if (!offscreen.osWindow) Error("InitGraphics: Can't create buffer for window");
    fw::PerformOnMainThreadAndWait([window] {
        window->setMouseHandler(MouseEventHandler);
        window->setKeyHandler(KeyEventHandler);
    });
    InstallOneShotTimer([console = ConsoleBelowWindow()] { ShowWindows(console); });
    // Gives the main thread the time to show the window and place the console. The headless back
    // end has done both before the timer's installation returned.
    if (fw::HaveWindowSystem()) shared.pauseSema->wait(100);
}

}  // namespace

namespace vantry::gfx {

ConsoleFrame FitConsole(ConsoleFrame wanted, int graphicsX, int graphicsY, int graphicsWidth, int graphicsHeight,
                        int screenWidth, int screenHeight) {
    if (graphicsWidth <= 0 || graphicsHeight <= 0) return wanted;
    // From the top of the screen down, as the frame is given.
    const int wantedTop = screenHeight - (wanted.y + wanted.height);
    const int frameBottom = graphicsY + graphicsHeight;
    const int top = std::max(wantedTop, frameBottom);
    const auto at = [&](int x, int topEdge, int width, int height) {
        return ConsoleFrame{x, screenHeight - (topEdge + height), width, height};
    };
    if (top + wanted.height <= screenHeight) return at(wanted.x, top, wanted.width, wanted.height);
    const int right = graphicsX + graphicsWidth;
    if (screenWidth - right >= wanted.width / 2) {
        const int y = std::max(graphicsY, 0);
        return at(right, y, std::min(wanted.width, screenWidth - right), std::min(wanted.height, screenHeight - y));
    }
    if (screenHeight - top >= wanted.height / 2) return at(wanted.x, top, wanted.width, screenHeight - top);
    return wanted;
}

void SetConsolePlacement(std::function<void(ConsoleFrame)> place) {
    VANTRY_ASSERT_THREAD(kMainThread, "the console's placement (gfx::mainThread)");
    mainThread.placeConsole = std::move(place);
}

}  // namespace vantry::gfx

void InitGraphics() {
    VANTRY_ASSERT_THREAD(kStudentThread, "the graphics library's drawing state (gfx::student)");
    if (student.initialized) {
        EraseWindow();
        return;
    }
    int h, v;
    ScreenRes(h, v);
    student.xResolution = std::int16_t(h);
    student.yResolution = std::int16_t(v);
    if (student.screenCoords && !student.sizeHasChanged) {
        student.windowWidth = 7.0 * student.xResolution;
        student.windowHeight = 4.0 * student.yResolution;
    }
    student.initialized = true;  // The steps below run guarded operations.
    shared.mouseDownSema = new Semaphore(1, 0);  // These live until the process ends.
    shared.mouseUpSema = new Semaphore(1, 0);
    shared.keySema = new Semaphore(1, 0);
    shared.pauseSema = new Semaphore(0, 0);
    offscreen.osLock = new CriticalRegion;
    shared.flushTimer = new EventLoopTimer(CopyBitsOnscreen);
    InitColors();
    CreateGraphicsWindow();
    InitGraphicsState();
}

void SetWindowTitle(std::string title) {
    {
        const SharedHold held;
        std::lock_guard hold(shared.titleLock);
        shared.windowTitle = std::move(title);
    }
    InstallOneShotTimer(UpdateTitle);
}

std::string GetWindowTitle() {
    const SharedHold held;
    std::lock_guard hold(shared.titleLock);
    return shared.windowTitle;
}

double GetFullScreenWidth() {
    int width, height, h, v;
    ScreenSize(width, height);
    ScreenRes(h, v);
    return student.screenCoords ? double(width) : double(width) / h;
}

double GetFullScreenHeight() {
    int width, height, h, v;
    ScreenSize(width, height);
    ScreenRes(h, v);
    return student.screenCoords ? double(height) : double(height) / v;
}

void ExitGraphics() {
    UpdateDisplay();
    fw::Terminate();
}
