// The window host: the application object and its delegate, the console window tied to the
// standard streams, and the student thread. Everything but the student thread runs on the
// main thread's event loop.
#include <csignal>
#include <iostream>
#include <thread>
#include <unistd.h>

#include "console/connect_console.h"
#include "console/console_text_view.h"
#include "console/framework_app.h"
#include "console/stream_bridge.h"
#include "shell/menus.h"
#include "shell/startup.h"

std::atomic<bool> gAppTerminating{false};

namespace {

void no_op(int) {}

// The application delegate. It has no state: the student thread and the menus reach it
// through its static members, the application object through the one instance below.
class Glue : public fw::ApplicationDelegate {
public:
    void applicationDidFinishLaunching() override {
        std::thread(studentMain).detach();  // Nobody waits for it.
    }

    void applicationWillTerminate() override {
        gAppTerminating = true;
        for (int fd : gPipesToClose) {
            close(fd);
        }
    }

    static void studentMain() {
        std::signal(SIGINT, no_op);
        RunStudentProgram();
        std::cout << std::endl << std::endl << "[Program finished -- Hit RETURN to exit] " << std::flush;
        fw::PerformOnMainThread([] { gConsoleView->studentProgramCompleted(); });
    }
};

Glue glue;

}  // namespace

void RunWindowHost(int argc, char **argv) {
    // Once the console's pipe ends close at termination, a student thread still writing gets
    // EPIPE instead of a signal that would end the process with a failure status.
    std::signal(SIGPIPE, SIG_IGN);

    fw::CreateApplication(argc, argv);
    fw::SetApplicationName(kApplicationName);
    fw::SetDelegate(&glue);
    CreateMenus();
    ChdirToAppDirectory();
    gConsoleView = ConsoleTextView::createConsoleInWindow();
    ConnectConsoleToStdio(gConsoleView);
    fw::Run();
}

void TerminateApp() {
    fw::Terminate();
}
