// SPDX-License-Identifier: Zlib
// The window host: the application object and its delegate, the console window tied to the
// standard streams, and the student thread, over the window back end. Everything but the
// student thread runs on the main thread's event loop.
// May use: every part of the library (the top layer).
#include <csignal>
#include <malloc.h>

#include <cstdlib>
#include <thread>
#include <unistd.h>
#include <vantry/graphics.h>

#include "common/stop_point.h"
#include "common/termination.h"
#include "common/thread_owner.h"
#include "console/connect_console.h"
#include "console/console_text_view.h"
#include "console/framework/framework_app.h"
#include "console/stream_bridge.h"
#include "graphics/host.h"
#include "shell/crash.h"
#include "shell/menus.h"
#include "shell/program_end.h"
#include "shell/startup.h"

namespace vantry::shell {
namespace {

using console::gConsoleView;

// The application delegate. It has no state: the student thread and the menus reach it
// through its static members, the application object through the one instance below.
class Glue : public fw::ApplicationDelegate {
public:
    void applicationDidFinishLaunching() override {
        // The console shows from the start, as a terminal would, whether or not the program
        // ever writes: a program that computes first, or loops for ever, or only draws, still
        // has its window, its menus and Ctrl+C.
        gConsoleView->window()->makeKeyAndOrderFront();
        std::thread(studentMain).detach();  // Nobody waits for it.
    }

    void applicationWillTerminate() override {
        gAppTerminating = true;
        for (int fd : console::gPipesToClose) {
            close(fd);
        }
        console::ConsoleClosed();
    }

    static void studentMain() {
        MarkProgramThread();  // Ctrl+C, SIGINT and SIGTERM stop this thread.
        PrepareStudentThread();
        CatchExitFirst();
        RunStudentProgram();
        ProgramReturned();
    }
};

Glue glue;

}  // namespace

void RunWindowHost(int argc, char **argv) {
    // Programs the student's program runs (the clear command, say) write for the terminal TERM
    // names, and the app inherits the TERM of wherever it was started, or none. The console reads
    // xterm's sequences, an entry of every system's basic terminal descriptions: its clear,
    // ESC[H ESC[2J (ESC[3J after it from the clear command), its erase to the end of the line
    // ESC[K, its 8 colors ESC[3Nm, bold ESC[1m and reset ESC(B ESC[m. What else it says a program
    // may do, moving the cursor about, the console takes out unseen. Set before any thread starts:
    // setenv is not safe beside a getenv on another thread.
    setenv("TERM", "xterm", 1);
    // Once the console's pipe ends close at termination, a student thread still writing gets
    // EPIPE instead of a signal that would end the process with a failure status.
    std::signal(SIGPIPE, SIG_IGN);
    // The console's large buffers come and go with each read of a flood of output (the bytes,
    // their text, the document's text when Qt compacts it). glibc would raise its threshold
    // for mapping a block of its own past them after the first is freed, and then keep them in
    // the heap, where the freed ones still count as resident: held at the start value, they go
    // back to the system as they are freed (about 2 MB off the peak of a long run).
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);

    const long scrollback = console::ScrollbackLinesSetting();
    fw::CreateApplication(argc, argv);
    // This thread is the event loop's from here on, and Main runs on another (the thread checks).
    SeparateMainThreadFromStudent();
    fw::SetApplicationName(kApplicationName);
    fw::SetDelegate(&glue);
    CreateMenus();
    ChdirToAppDirectory();
    gConsoleView = console::ConsoleTextView::createConsoleInWindow();
    gConsoleView->setScrollbackLines(scrollback);
    gConsoleView->setInterruptAction([] { RequestStop(0); });
    // A read waiting for typed input first shows what was drawn.
    console::ConnectConsoleToStdio(gConsoleView, [] { UpdateDisplay(); });
    gfx::SetConsolePlacement([](gfx::ConsoleFrame frame) {
        console::CocoaConsoleResize(frame.x, frame.y, frame.width, frame.height);
    });
    // However the program ends, the finish line is followed by the console told, which then
    // ends the application at the next Return.
    CatchProgramEnd([] {
        gfx::GiveKeysToConsole();  // A program that read keys reads no more: Return in its window ends it.
        fw::PerformOnMainThread([] { gConsoleView->studentProgramCompleted(); });
    });
    CatchStopSignals();
    fw::Run();
}

}  // namespace vantry::shell
