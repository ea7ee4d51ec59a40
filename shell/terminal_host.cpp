// SPDX-License-Identifier: Zlib
// The terminal host, for SSH sessions, CI and graders: Main runs on the main thread with the
// process's own standard streams, over the headless back end and its virtual screen. No finish
// line, no wait for Return, the interrupt key works as in any terminal program, and the exit
// status tells how the program ended: Main's result, 1 after a library error or an exception,
// 0 after ExitGraphics; exit(n) and a crash end the process as in any terminal program, a crash
// after what the program wrote and the same Error line as in the console.
// May use: every part of the library (the top layer).
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>
#include <semaphore.h>
#include <unistd.h>

#include "common/termination.h"
#include "console/framework/framework_app.h"
#include "graphics/host.h"
#include "shell/crash.h"
#include "shell/grader.h"
#include "shell/menus.h"
#include "shell/startup.h"

namespace vantry::shell {
namespace {

// VANTRY_SCREEN=WIDTHxHEIGHT or WIDTHxHEIGHT@DPI; anything else stops the program before it
// starts, as every setting that cannot be used does.
fw::VirtualScreen ScreenFromEnvironment() {
    fw::VirtualScreen screen;
    const char *wanted = std::getenv("VANTRY_SCREEN");
    if (!wanted) return screen;
    int width = 0, height = 0, dpi = screen.dotsPerInch, used = 0;
    const bool read = (std::sscanf(wanted, "%5dx%5d%n", &width, &height, &used) == 2 && wanted[used] == '\0') ||
                      (std::sscanf(wanted, "%5dx%5d@%4d%n", &width, &height, &dpi, &used) == 3 && wanted[used] == '\0');
    if (!read || width <= 0 || height <= 0 || dpi <= 0) {
        std::fprintf(stderr, "Error: VANTRY_SCREEN=%s is not WIDTHxHEIGHT or WIDTHxHEIGHT@DPI (1440x900@72, say)\n",
                     wanted);
        std::exit(1);
    }
    return {width, height, dpi};
}

// The desktop's own scaling settings, which Qt would apply to the virtual screen too: a grader
// whose shell exports one would get pictures at another resolution than VANTRY_SCREEN says.
void IgnoreDesktopScaling() {
    for (const char *name : {"QT_FONT_DPI", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
                             "QT_ENABLE_HIGHDPI_SCALING", "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_USE_PHYSICAL_DPI",
                             "QT_DEVICE_PIXEL_RATIO"}) {
        unsetenv(name);
    }
}

// Set when Main has returned; until then an end (ExitGraphics) is a success.
std::atomic<int> exitStatus{0};
std::atomic<bool> pictureFailed{false};

// The drawing to its files, and everything written so far out of the buffers; once, however
// the program ends. A picture that could not be written is an error of the run.
void Finish() {
    static std::atomic<bool> finished{false};
    if (finished.exchange(true)) return;
    gAppTerminating = true;
    std::cout.flush();
    if (const std::string failure = gfx::WriteSnapshot(); !failure.empty()) {
        std::fprintf(stderr, "Error: %s\n", failure.c_str());
        exitStatus = 1;
        pictureFailed = true;
    }
    std::cout.flush();
    std::cerr.flush();
    std::clog.flush();
    std::fflush(nullptr);
}

// exit(n) on the thread that runs Main: the end's work before anything else exit() does. The
// destructors of statics made since start-up run before handlers registered earlier, and among
// them are the toolkit's image writers, made with the first frame written: the snapshot at the
// end would be written with them gone. exit() runs the calling thread's thread_local
// destructors before all of those. A picture that could not be written makes the status 1,
// which exit(n) can only be told by ending here, its streams already flushed.
struct FinishFirst {
    ~FinishFirst() {
        Finish();
        if (pictureFailed) _exit(1);
    }
};

bool OnlyThreadLeft() {
    std::error_code ec;
    const std::filesystem::directory_iterator tasks("/proc/self/task", ec);
    return !ec && std::distance(tasks, std::filesystem::directory_iterator()) == 1;
}

// However the program ends (Main returns, ExitGraphics, Quit asked for by a library call), the
// drawing and the output go out first. With nothing else running a normal exit also closes the
// program's own files; a thread the program started may still be drawing, and then static
// destructors must not run under it.
class TerminalDelegate : public fw::ApplicationDelegate {
public:
    void applicationWillTerminate() override {
        Finish();
        if (OnlyThreadLeft()) std::exit(exitStatus);
        _exit(exitStatus);
    }
};

TerminalDelegate delegate;

// After a crash: what the program wrote is out already; the report, then the process ends by
// the same signal, so that its status is 128 + the signal as a grader's shell expects.
void AfterCrash(int signal) {
    WriteCrashReport(signal, stderr, STDERR_FILENO);
    // The last picture too, as at every other end; the status stays the crash's.
    if (const std::string failure = gfx::WriteSnapshotAfterCrash(); !failure.empty()) {
        WriteAfterCrash(stderr, STDERR_FILENO, "Error: " + failure + "\n");
    }
    std::signal(signal, SIG_DFL);
    raise(signal);
}

// A time limit's SIGTERM: the last picture written, then the process ends by the signal as it
// would have. The handler only hands it to a thread of ours: the program's thread may hold the
// buffer's lock, which WriteSnapshotAfterCrash waits for a while only.
sem_t terminationAsked;

void OnTermination(int) { sem_post(&terminationAsked); }

void EndWhenTerminated() {
    while (sem_wait(&terminationAsked) != 0) {
    }
    if (const std::string failure = gfx::WriteSnapshotAfterCrash(); !failure.empty()) {
        WriteAfterCrash(stderr, STDERR_FILENO, "Error: " + failure + "\n");
    }
    std::signal(SIGTERM, SIG_DFL);
    raise(SIGTERM);
}

void CatchTermination() {
    sem_init(&terminationAsked, 0, 0);
    std::thread(EndWhenTerminated).detach();
    struct sigaction action = {};
    action.sa_handler = OnTermination;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

void RunTerminalHost() {
    // The Qt application fonts and pictures need is made here, on the main thread, before Main.
    const fw::VirtualScreen screen = ScreenFromEnvironment();
    IgnoreDesktopScaling();
    fw::CreateHeadlessApplication(screen);
    fw::SetApplicationName(kApplicationName);
    fw::SetDelegate(&delegate);
    ApplyGraderSettings(screen);
    ChdirToAppDirectory();
    // exit(n) from the program ends it here, with its pictures written first: from Main's
    // thread before any static goes, from another thread at the end of exit()'s handlers.
    thread_local FinishFirst finishFirst;
    std::atexit(Finish);
    // Line buffering keeps output and errors in the order they were written when both go to
    // the same file or pipe, for C stdio as well as for the C++ streams.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    CatchCrashes(AfterCrash, nullptr);
    CatchTermination();
    PrepareStudentThread();
    exitStatus = RunStudentProgram();
    fw::Terminate();
}

}  // namespace vantry::shell
