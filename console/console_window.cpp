// SPDX-License-Identifier: Zlib
// The console window: its size from a font size and a grid of rows and columns, its creation at
// start-up, and the calls that resize or raise it from other subsystems and from the student's
// thread. Built on ConsoleTextView and the platform layer of framework_ui.h.
// May use: common/, errors/, strings/ and the framework (console/framework/); never graphics/ or sound/.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/thread_owner.h"
#include "console/console_text_view.h"
#include "console/framework/framework_app.h"

namespace vantry::console {

ConsoleTextView *gConsoleView = nullptr;

namespace {

constexpr int kNumConsoleLines = 20;
constexpr int kNumConsoleColumns = 80;
constexpr double kWindowTop = 100;  // From the top of the main screen to the top of the content.

}  // namespace

fw::Size ConsoleTextView::contentSizeForPointSize(int pointSize, int numRows, int numCols) {
    const fw::Font font = fw::UserFixedPitchFontOfSize(pointSize);
    const fw::Size cell = fw::BoundingSizeOfString(u"M", font);
    // The view's own margins come with the grid, so that the rows and columns really show.
    const fw::Size margins = fw::TextViewMargins(font);
    return {cell.width * double(numCols) + margins.width + fw::ScrollerWidth(),
            cell.height * double(numRows) + margins.height};
}

ConsoleTextView *ConsoleTextView::createConsoleInWindow() {
    const fw::Size size = contentSizeForPointSize(0, kNumConsoleLines, kNumConsoleColumns);
    const fw::PointRect screen = fw::MainScreenFrame();
    const fw::PointRect content{(screen.width - size.width) / 2, screen.y + screen.height - size.height - kWindowTop,
                           size.width, size.height};

    auto *window = new fw::Window(content, fw::Window::kTitled | fw::Window::kMiniaturizable | fw::Window::kResizable);
    window->setTitle("Console Window");
    window->placeMenuBar();
    // There is no close control, but a window manager can still ask: that is Quit.
    window->setCloseRequestHandler([] { fw::Terminate(); });

    // The view scrolls its own text, so it is both the scroll view and the document view: it
    // fills the content, has a vertical scroll bar only, and wraps lines at its width.
    const fw::PointRect inside = window->contentRectForFrameRect(window->frame());
    auto *view = new ConsoleTextView(fw::PointRect{0, 0, inside.width, inside.height});
    window->setContentView(view);
    return view;
}

void ConsoleTextView::setPointSize(int pointSize, int numRows, int numCols, bool center) {
    VANTRY_ASSERT_THREAD(kMainThread, "the console view (gConsoleView)");
    setTextSize(pointSize);
    _actualTextSize = font().pointSize;  // The program's size is where Actual Size goes back to.
    const fw::Size size = contentSizeForPointSize(pointSize, numRows, numCols);
    fw::Window *window = this->window();
    if (!window) return;
    const fw::PointRect content = window->contentRectForFrameRect(window->frame());
    fw::PointRect next{content.x, content.y - (size.height - content.height), size.width, size.height};
    if (center) next.x = (fw::MainScreenFrame().width - size.width) / 2;
    window->setFrame(window->frameRectForContentRect(next), true);
}

long ScrollbackLinesSetting() {
    const char *setting = std::getenv("VANTRY_SCROLLBACK");
    if (!setting || !*setting) return kDefaultScrollbackLines;
    long lines = 0;
    const char *end = setting + std::strlen(setting);
    const auto [stop, error] = std::from_chars(setting, end, lines);
    if (error == std::errc() && stop == end && lines > 0) return lines;
    std::fflush(stdout);
    std::fprintf(stderr, "Error: VANTRY_SCROLLBACK=%s is not a number of lines above 0\n", setting);
    std::exit(1);
}

void CocoaConsoleResize(int x, int y, int width, int height) {
    VANTRY_ASSERT_THREAD(kMainThread, "the console window");
    gConsoleView->window()->setFrame(fw::PointRect{double(x), double(y), double(width), double(height)}, true);
}

void RaiseConsoleWindow() {
    fw::PerformOnMainThread([] {
        if (gConsoleView && gConsoleView->window()) gConsoleView->window()->makeKeyAndOrderFront();
    });
}

}  // namespace vantry::console

void SetConsoleSize(int pointSize, int rows, int cols, bool center) {
    using vantry::console::gConsoleView;
    // The terminal host has no console window to size: there the call changes nothing.
    vantry::fw::PerformOnMainThreadAndWait([=] {
        if (gConsoleView) gConsoleView->setPointSize(pointSize, rows, cols, center);
    });
}
