// SPDX-License-Identifier: Zlib
// The ends of a program in the console window: glibc's on_exit for exit(n), crashes (shell/crash.h),
// and the finish line written once. POSIX and glibc underneath.
// May use: every part of the library (the top layer).
#include "shell/program_end.h"

#include <dlfcn.h>
#include <pthread.h>
#include <semaphore.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include "common/stop_point.h"
#include "console/framework/framework_app.h"
#include "console/stream_bridge.h"
#include "shell/crash.h"

namespace vantry::shell {
namespace {

// Set once by CatchProgramEnd, before the student thread exists.
std::function<void()> completedAction;
pthread_t mainThread;
std::atomic<bool> catching{false};  // the console window's host catches the program's end

std::atomic<bool> ended{false};  // The finish line is out (or on its way); set by whichever end comes first.

// A thread that has nothing left to do once the program has ended; the application ends it.
[[noreturn]] void StopHere() {
    for (;;) pause();
}

// Writes text to a standard stream and flushes it; after a crash, without waiting for a lock.
void Write(FILE *stream, int fd, std::string_view text, bool afterCrash) {
    if (afterCrash) return WriteAfterCrash(stream, fd, text);
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

// A note of ours starts on a line of its own.
std::string OnItsOwnLine(std::string note) {
    return (console::OutputAtLineStart() ? "" : "\n") + note + "\n";
}

void Finish(bool afterCrash) {
    Write(stdout, STDOUT_FILENO, "\n\n[Program finished -- Hit RETURN to exit] ", afterCrash);
    completedAction();
}

// The program's end by `how` ("exit(3)"), on a thread of the program's: what it wrote, a line
// saying how it ended, and the finish line, once; then the thread stays, as returning would go
// on to static destructors (Qt's among them) under the running console.
[[noreturn]] void EndedBy(const std::string &how) {
    if (!ended.exchange(true)) {
        std::fflush(nullptr);  // As exit would, since the process will end without it.
        Write(stdout, STDOUT_FILENO, OnItsOwnLine("Program ended by " + how), false);
        Finish(false);
    }
    StopHere();
}

// exit() runs this on the thread that called it, before any handler registered before Main (it
// was registered last then), and before all of them when that thread is the student thread
// (OnExitFirst): the program's end, unless the application itself is ending.
void OnExit(int status, void *) {
    if (pthread_equal(pthread_self(), mainThread)) return;
    EndedBy("exit(" + std::to_string(status) + ")");
}

// exit() runs the handlers registered after OnExit before it: the destructors of statics made
// since the program started, among them the toolkit's own, which it makes the first time the
// main thread needs them and which that thread goes on using. Before any handler, though, exit()
// runs the destructors of the calling thread's thread_local objects: this one, the student
// thread's, puts OnExit ahead of them all once more. It does nothing when the thread ends
// after the program returned.
struct OnExitFirst {
    ~OnExitFirst() {
        if (!ended) on_exit(OnExit, nullptr);
    }
};

// Stop requests, handed from wherever they come (a signal handler among them) to StopWhenAsked.
std::atomic<int> stopSignal{0};
sem_t stopAsked;

std::string StoppedBy(int signal) {
    switch (signal) {
    case 0: return "Ctrl+C";
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    default: return "signal " + std::to_string(signal);
    }
}

// The program's thread is parked where it stood, then the console says so as after a crash: the
// parked thread may hold the standard output's lock.
void StopWhenAsked() {
    for (;;) {
        while (sem_wait(&stopAsked) != 0) {
        }
        const int signal = stopSignal.exchange(0);
        if (ended.exchange(true)) {
            // Asked again once the program has ended: a signal means it, as in a terminal.
            if (signal != 0) fw::Terminate();
            continue;
        }
        StopProgramThread();
        WriteAfterCrash(stdout, STDOUT_FILENO, "");  // what the program wrote, before the line
        Write(stdout, STDOUT_FILENO, OnItsOwnLine("Program stopped by " + StoppedBy(signal)), true);
        Finish(true);
    }
}

void OnStopSignal(int signal) { RequestStop(signal); }

// A crash on a thread of the program's: the console says so and stays.
void AfterCrash(int signal) {
    if (ended.exchange(true)) return;
    if (!console::OutputAtLineStart()) Write(stderr, STDERR_FILENO, "\n", true);
    WriteCrashReport(signal, stderr, STDERR_FILENO);
    Finish(true);
}

}  // namespace

void CatchProgramEnd(std::function<void()> completed) {
    completedAction = std::move(completed);
    mainThread = pthread_self();
    catching = true;
    on_exit(OnExit, nullptr);
    CatchCrashes(AfterCrash, &mainThread);
    sem_init(&stopAsked, 0, 0);
    std::thread(StopWhenAsked).detach();
}

void RequestStop(int signal) {
    stopSignal = signal;
    sem_post(&stopAsked);
}

void CatchStopSignals() {
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void CatchExitFirst() {
    thread_local OnExitFirst onExitFirst;  // Made here, on the student thread.
}

void ProgramReturned() {
    if (ended.exchange(true)) return;
    // Files the program left open are written out, as at the exit of a terminal program: the
    // application ends without that exit.
    std::fflush(nullptr);
    Finish(false);
}

}  // namespace vantry::shell

// quick_exit(n) from the program ends it in the console as exit(n) does, output included: its
// at_quick_exit handlers could not say n, and the process would vanish with its window. The
// program's own definition takes the place of the C library's, which it calls everywhere else
// (the terminal host, the application's own thread).
extern "C" [[noreturn]] void quick_exit(int status) noexcept {
    using namespace vantry::shell;
    if (catching && !pthread_equal(pthread_self(), mainThread)) EndedBy("quick_exit(" + std::to_string(status) + ")");
    using QuickExit = void (*)(int);
    const auto next = reinterpret_cast<QuickExit>(dlsym(RTLD_NEXT, "quick_exit"));
    if (next) next(status);
    _exit(status);
}
