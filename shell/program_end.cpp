// SPDX-License-Identifier: Zlib
// The ends of a program in the console window: glibc's on_exit for exit(n), signal handlers and
// a waiting thread for crashes, and the finish line written once. POSIX and glibc underneath.
// May use: every part of the library (the top layer).
#include "shell/program_end.h"

#include <pthread.h>
#include <semaphore.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "console/stream_bridge.h"

namespace vantry::shell {
namespace {

// Set once by CatchProgramEnd, before the student thread exists.
std::function<void()> completedAction;
pthread_t mainThread;

std::atomic<bool> ended{false};  // The finish line is out (or on its way); set by whichever end comes first.
std::atomic<int> crashSignal{0};  // The first crash's signal, written by its handler.
sem_t crashed;                    // Posted by the handler of the first crash.

constexpr int kCrashSignals[] = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};

const char *Describe(int signal) {
    switch (signal) {
    case SIGABRT: return "SIGABRT (aborted)";
    case SIGSEGV: return "SIGSEGV (segmentation fault)";
    case SIGBUS: return "SIGBUS (bus error)";
    case SIGFPE: return "SIGFPE (arithmetic error)";
    case SIGILL: return "SIGILL (illegal instruction)";
    default: return "a signal";
    }
}

// A thread that has nothing left to do once the program has ended; the application ends it.
[[noreturn]] void StopHere() {
    for (;;) pause();
}

// Writes text to a standard stream and flushes it. After a crash the stopped thread may hold the
// stream's lock for good: then what the stream holds is lost and the text goes to the descriptor
// directly.
void Write(FILE *stream, int fd, std::string_view text, bool afterCrash) {
    if (!afterCrash) {
        std::fwrite(text.data(), 1, text.size(), stream);
        std::fflush(stream);
        return;
    }
    if (ftrylockfile(stream) == 0) {
        fwrite_unlocked(text.data(), 1, text.size(), stream);
        fflush_unlocked(stream);
        funlockfile(stream);
        return;
    }
    while (!text.empty()) {
        const ssize_t n = write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        text.remove_prefix(size_t(n));
    }
}

// After a crash, output still in standard output's buffer goes before the note if it can.
void FlushOutput() { Write(stdout, STDOUT_FILENO, "", true); }

// A note of ours starts on a line of its own.
std::string OnItsOwnLine(std::string note) {
    return (console::OutputAtLineStart() ? "" : "\n") + note + "\n";
}

void Finish(bool afterCrash) {
    Write(stdout, STDOUT_FILENO, "\n\n[Program finished -- Hit RETURN to exit] ", afterCrash);
    completedAction();
}

// exit() runs this on the thread that called it, before any handler registered before Main (it
// was registered last then), and before all of them when that thread is the student thread
// (OnExitFirst): the program's end, unless the application itself is ending.
void OnExit(int status, void *) {
    if (pthread_equal(pthread_self(), mainThread)) return;
    if (!ended.exchange(true)) {
        std::fflush(nullptr);  // As exit would, since the process will end without it.
        Write(stdout, STDOUT_FILENO, OnItsOwnLine("Program ended by exit(" + std::to_string(status) + ")"), false);
        Finish(false);
    }
    // Returning would go on to static destructors (Qt's among them) under the running console.
    StopHere();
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

// Only async-signal-safe calls: the rest is done by the waiting thread.
void OnCrash(int signal) {
    if (pthread_equal(pthread_self(), mainThread)) {
        // The console's own thread: the crash ends the process as it would have.
        std::signal(signal, SIG_DFL);
        raise(signal);
        return;
    }
    int none = 0;
    if (crashSignal.compare_exchange_strong(none, signal)) sem_post(&crashed);
    StopHere();
}

void AfterCrash() {
    while (sem_wait(&crashed) != 0) {
    }
    if (ended.exchange(true)) return;
    FlushOutput();
    Write(stderr, STDERR_FILENO,
          OnItsOwnLine(std::string("Error: the program was stopped by ") + Describe(crashSignal.load())), true);
    Finish(true);
}

}  // namespace

void CatchProgramEnd(std::function<void()> completed) {
    completedAction = std::move(completed);
    mainThread = pthread_self();
    sem_init(&crashed, 0, 0);
    std::thread(AfterCrash).detach();
    on_exit(OnExit, nullptr);
    struct sigaction action = {};
    action.sa_handler = OnCrash;
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : kCrashSignals) sigaction(signal, &action, nullptr);
}

void PrepareStudentThread() {
    thread_local OnExitFirst onExitFirst;  // Made here, on the student thread.
    // A stack the thread already has (a sanitizer gives every thread one, and takes it back when
    // the thread ends) serves as well.
    stack_t current = {};
    if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE)) return;
    static std::vector<char> stack(std::max<size_t>(SIGSTKSZ, 64 * 1024));
    stack_t alternate = {};
    alternate.ss_sp = stack.data();
    alternate.ss_size = stack.size();
    sigaltstack(&alternate, nullptr);
}

void ProgramReturned() {
    if (ended.exchange(true)) return;
    // Files the program left open are written out, as at the exit of a terminal program: the
    // application ends without that exit.
    std::fflush(nullptr);
    Finish(false);
}

}  // namespace vantry::shell
