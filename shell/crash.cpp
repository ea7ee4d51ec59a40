// SPDX-License-Identifier: Zlib
// Crashes in either host: signal handlers that record the first crash and stop its thread, and
// the thread that waits for it. POSIX underneath.
// May use: every part of the library (the top layer).
#include "shell/crash.h"

#include <semaphore.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <thread>
#include <vector>

namespace vantry::shell {
namespace {

// Set once by CatchCrashes, before any thread of the program's exists.
std::function<void(int)> crashedAction;
pthread_t toolkit;
bool hasToolkit = false;

std::atomic<int> crashSignal{0};  // The first crash's signal, written by its handler.
sem_t crashSignalled;             // Posted by the handler of the first crash.

constexpr int kCrashSignals[] = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};

// Set once by a checked build, before the program's code runs.
std::string_view (*sanitizerReport)() = nullptr;

}  // namespace

// Literals, since nothing may be allocated once the program has crashed: its heap may be
// broken, or its lock held by the thread that crashed.
std::string_view CrashLine(int signal) {
    switch (signal) {
    case SIGABRT: return "Error: the program was stopped by SIGABRT (aborted)";
    case SIGSEGV: return "Error: the program was stopped by SIGSEGV (segmentation fault)";
    case SIGBUS: return "Error: the program was stopped by SIGBUS (bus error)";
    case SIGFPE: return "Error: the program was stopped by SIGFPE (arithmetic error)";
    case SIGILL: return "Error: the program was stopped by SIGILL (illegal instruction)";
    default: return "Error: the program was stopped by a signal";
    }
}

namespace {

// A thread that has crashed stays here; the host ends the process.
[[noreturn]] void StopHere() {
    for (;;) pause();
}

// Only async-signal-safe calls: the rest is done by the waiting thread.
void OnCrash(int signal) {
    if (hasToolkit && pthread_equal(pthread_self(), toolkit)) {
        std::signal(signal, SIG_DFL);
        raise(signal);
        return;
    }
    int none = 0;
    if (crashSignal.compare_exchange_strong(none, signal)) sem_post(&crashSignalled);
    StopHere();
}

void AfterCrash() {
    while (sem_wait(&crashSignalled) != 0) {
    }
    WriteAfterCrash(stdout, STDOUT_FILENO, "");  // what the program wrote, before the report
    crashedAction(crashSignal.load());
}

}  // namespace

void CatchCrashes(std::function<void(int signal)> crashed, const pthread_t *toolkitThread) {
    crashedAction = std::move(crashed);
    hasToolkit = toolkitThread != nullptr;
    if (hasToolkit) toolkit = *toolkitThread;
    sem_init(&crashSignalled, 0, 0);
    std::thread(AfterCrash).detach();
    struct sigaction action = {};
    action.sa_handler = OnCrash;
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : kCrashSignals) sigaction(signal, &action, nullptr);
}

void WriteCrashReport(int signal, FILE *stream, int fd) {
    // A sanitizer ends the program with abort() once its report is written.
    if (signal == SIGABRT && sanitizerReport) {
        if (const std::string_view report = sanitizerReport(); !report.empty()) {
            WriteAfterCrash(stream, fd, report);
            return;
        }
    }
    WriteAfterCrash(stream, fd, CrashLine(signal));
    WriteAfterCrash(stream, fd, "\n");
}

void ReportSanitizerStopsWith(std::string_view (*report)()) {
    sanitizerReport = report;
}

void WriteAfterCrash(FILE *stream, int fd, std::string_view text) {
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

void PrepareStudentThread() {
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

}  // namespace vantry::shell
