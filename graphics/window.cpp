// Starting the graphics library: the window, its buffer, the lock, semaphores and timers, and the
// defaults; the title, the screen's size, erasing the window and ExitGraphics. Over the layers
// of window_services.h, surface.h, sync.h and timers.h, and the console window's placement.
#include <cstdlib>
#include <vantry/errors.h>
#include <vantry/graphics.h>

#include "console/console_window.h"
#include "console/framework_app.h"
#include "graphics/bracket.h"
#include "graphics/snapshot.h"
#include "graphics/state.h"
#include "shell/startup.h"

namespace {

using namespace gfx;

// The console's top edge lands this fraction of an inch, plus fixed pixels, below the graphics
// window: 0.35 + 0.1 in double arithmetic, which is not 0.45.
constexpr double kConsoleGap = 0.44999999999999996;

void EraseWindow() {
    DrawingBracket bracket;
    if (Surface *buffer = bracket.surface()) buffer->erase(buffer->bounds());
}

void InitGraphicsState() {
    cy = cx = 0.0;
    eraseMode = false;
    textFont = "Default";
    pointSize = 10;
    textStyle = 0;
    stateStack = nullptr;
    regionState = 0;
    SetPenColor("Black");
}

void UpdateTitle() {
    std::string title;
    {
        std::lock_guard hold(titleLock);
        title = windowTitle;
    }
    if (GraphicsWindow *window = gWindow.load()) window->setTitle(title);
}

// Main thread, once: the window appears and the console moves below it, as wide as it.
void ShowWindows() {
    gWindow.load()->show();
    if (!gConsoleView) return;
    const int y = PixelsY(GetFullScreenHeight()) - Round(kConsoleGap * yResolution) - PixelsY(windowHeight) - 270;
    CocoaConsoleResize(Round(0.0), y, PixelsX(windowWidth), 250);
}

void CreateGraphicsWindow() {
    Rect content;
    SetRectFromSize(content, Round(0.0), Round(0.35 * yResolution) + 20, PixelsX(windowWidth), PixelsY(windowHeight));
    // In the terminal host there is no window, only the buffer.
    if (HaveWindowSystem()) {
        GraphicsWindow *window = GraphicsWindow::Create(content);
        if (!window) Error("InitGraphics: Can't create window");
        gWindow = window;
    }
    SetWindowTitle(GetWindowTitle());
    osWindow = Surface::Create(content);
    if (!osWindow) Error("InitGraphics: Can't create buffer for window");
    osWindow->erase(osWindow->bounds());
    if (GraphicsWindow *window = gWindow.load()) {
        fw::PerformOnMainThreadAndWait([window] { window->setMouseHandler(MouseEventHandler); });
        InstallOneShotTimer(ShowWindows);
    }
    // Gives the main thread the time to show the window and place the console.
    pauseSema->wait(100);
}

}  // namespace

void WriteGraphicsSnapshot() {
    WriteSnapshot();
}

void InitGraphics() {
    if (initialized) {
        EraseWindow();
        return;
    }
    int h, v;
    ScreenRes(h, v);
    xResolution = std::int16_t(h);
    yResolution = std::int16_t(v);
    if (screenCoords && !sizeHasChanged) {
        windowWidth = 7.0 * xResolution;
        windowHeight = 4.0 * yResolution;
    }
    initialized = true;  // The steps below run guarded operations.
    mouseDownSema = new Semaphore(1, 0);  // These live until the process ends.
    mouseUpSema = new Semaphore(1, 0);
    pauseSema = new Semaphore(0, 0);
    osLock = new CriticalRegion;
    if (HaveWindowSystem()) flushTimer = new EventLoopTimer(CopyBitsOnscreen);
    InitColors();
    CreateGraphicsWindow();
    InitGraphicsState();
}

void SetWindowTitle(std::string title) {
    {
        std::lock_guard hold(titleLock);
        windowTitle = std::move(title);
    }
    InstallOneShotTimer(UpdateTitle);
}

std::string GetWindowTitle() {
    std::lock_guard hold(titleLock);
    return windowTitle;
}

double GetFullScreenWidth() {
    int width, height, h, v;
    ScreenSize(width, height);
    ScreenRes(h, v);
    return screenCoords ? double(width) : double(width) / h;
}

double GetFullScreenHeight() {
    int width, height, h, v;
    ScreenSize(width, height);
    ScreenRes(h, v);
    return screenCoords ? double(height) : double(height) / v;
}

void ExitGraphics() {
    UpdateDisplay();
    if (!HaveWindowSystem()) {
        // The terminal host: Main runs on the process's only thread, so a normal exit is safe.
        WriteSnapshot();
        std::exit(0);
    }
    TerminateApp();
}
