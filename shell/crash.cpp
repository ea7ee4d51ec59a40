// SPDX-License-Identifier: Zlib
// Crashes in either host: signal handlers that record the first crash (its signal, the fault's
// address, the crashed thread's stack) and stop its thread, the thread that waits for it, and the
// thread that finds the student's lines for the report. POSIX underneath.
// May use: every part of the library (the top layer).
#include "shell/crash.h"

#include <semaphore.h>
#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "errors/main_wrapper.h"
#include "errors/trace.h"

namespace vantry::shell {
namespace {

// Set once by CatchCrashes, before any thread of the program's exists.
std::function<void(int)> crashedAction;
pthread_t toolkit;
bool hasToolkit = false;

// The first crash, written by its handler before it posts crashSignalled.
std::atomic<int> crashSignal{0};
int crashCode = 0;               // siginfo's si_code
std::uintptr_t crashAddress = 0;  // the address a fault was at
std::uintptr_t crashStackPointer = 0;
bool lowestDividend = false;      // a division's dividend was the lowest int or long
trace::Stack crashStack;
sem_t crashSignalled;  // Posted by the handler of the first crash.

// A program that ends itself through std::terminate names the stack its exception was thrown
// from, which the unwinding to a noexcept frame has left by then.
trace::Stack terminateStack;
std::atomic<bool> terminateStackSet{false};

// The student's lines for the report, found on a thread of their own, which the report waits
// for a while only: after a crash the heap or the loader may be locked for good.
sem_t findLines, linesFound;
std::string foundLines, foundFunction;
constexpr int kFindSeconds = 3;

constexpr int kCrashSignals[] = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};

std::uintptr_t StackPointer(void *context) {
    [[maybe_unused]] const auto *machine = &static_cast<const ucontext_t *>(context)->uc_mcontext;
#if defined(__x86_64__)
    return std::uintptr_t(machine->gregs[REG_RSP]);
#elif defined(__aarch64__)
    return std::uintptr_t(machine->sp);
#else
    return 0;
#endif
}

// Set once by a checked build, before the program's code runs.
std::string_view (*sanitizerReport)() = nullptr;

// Whether the dividend of the division that faulted was the lowest number of its type: then the
// fault is that number divided by -1, whose result does not fit, which the processor reports as
// it does a division by zero. (A division by zero in code built with the checks never gets
// there: it is reported before it is made.)
bool LowestDividend(void *context) {
    [[maybe_unused]] const auto *machine = &static_cast<const ucontext_t *>(context)->uc_mcontext;
#if defined(__x86_64__)
    const auto dividend = static_cast<std::uint64_t>(machine->gregs[REG_RAX]);
    return dividend == 0x8000000000000000u || static_cast<std::uint32_t>(dividend) == 0x80000000u;
#else
    return false;  // Elsewhere such a division gives a result, and no signal.
#endif
}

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

// Only async-signal-safe calls, and the stack's walk: the rest is done by the waiting thread.
void OnCrash(int signal, siginfo_t *info, void *context) {
    if (hasToolkit && pthread_equal(pthread_self(), toolkit)) {
        std::signal(signal, SIG_DFL);
        raise(signal);
        return;
    }
    int none = 0;
    if (crashSignal.compare_exchange_strong(none, signal)) {
        crashCode = info->si_code;
        crashAddress = std::uintptr_t(info->si_addr);
        crashStackPointer = StackPointer(context);
        lowestDividend = signal == SIGFPE && LowestDividend(context);
        if (signal == SIGABRT && terminateStackSet) {
            crashStack = terminateStack;
        } else {
            trace::CaptureStack(crashStack);
        }
        sem_post(&crashSignalled);
    }
    StopHere();
}

// A fault this close to the stack pointer is the stack running out.
bool RanOutOfStack() {
    constexpr std::uintptr_t kNear = 64 * 1024;
    const std::uintptr_t distance = crashAddress > crashStackPointer ? crashAddress - crashStackPointer
                                                                      : crashStackPointer - crashAddress;
    return crashStackPointer != 0 && distance < kNear;
}

// What happened, in words, on a line of its own after the Error line; "" when the signal says
// all there is. Formatted into static storage: nothing is allocated.
std::string_view Cause(int signal, std::string_view function) {
    static char cause[640];
    int length = 0;
    // The program said why it stops itself (a failed check, a division by zero caught before it
    // was made); abort() sends itself SIGABRT; any other crash signal sent, not raised by a
    // fault, carries no fault's address.
    if (const std::string_view reason = trace::StopReason(); !reason.empty()) {
        length = std::snprintf(cause, sizeof cause, "  %.*s\n", int(reason.size()), reason.data());
        return {cause, size_t(std::clamp(length, 0, int(sizeof cause - 1)))};
    }
    if (signal != SIGABRT && crashCode <= 0) return "  sent by raise() or kill(), not by a fault\n";
    switch (signal) {
    case SIGFPE:
        if (crashCode == FPE_INTOVF || (crashCode == FPE_INTDIV && lowestDividend)) {
            return "  integer overflow in a division (the lowest number divided by -1)\n";
        }
        if (crashCode == FPE_INTDIV) return "  integer division by zero\n";
        return "";
    case SIGSEGV:
    case SIGBUS:
        if (signal == SIGSEGV && RanOutOfStack()) {
            if (function.empty()) return "  stack overflow: calls nested too deep (a recursion that never ends?)\n";
            length = std::snprintf(cause, sizeof cause,
                                   "  stack overflow in %.*s: calls nested too deep (a recursion that never ends?)\n",
                                   int(std::min<size_t>(function.size(), 400)), function.data());
        } else if (crashAddress < 4096) {
            length = std::snprintf(cause, sizeof cause, "  null pointer dereference (address 0x%lx)\n",
                                   static_cast<unsigned long>(crashAddress));
        } else {
            length = std::snprintf(cause, sizeof cause, "  invalid pointer dereference (address 0x%lx)\n",
                                   static_cast<unsigned long>(crashAddress));
        }
        break;
    case SIGILL:
        return "  the program reached code the compiler knew was wrong (undefined behaviour)\n";
    case SIGABRT:
        return "  abort() was called\n";
    default: return "";
    }
    return {cause, size_t(std::clamp(length, 0, int(sizeof cause - 1)))};
}

void *FindLines(void *) {
    while (sem_wait(&findLines) != 0) {
    }
    foundLines = trace::AtLines(crashStack, foundFunction);
    sem_post(&linesFound);
    return nullptr;
}

void AfterCrash() {
    while (sem_wait(&crashSignalled) != 0) {
    }
    WriteAfterCrash(stdout, STDOUT_FILENO, "");  // what the program wrote, before the report
    crashedAction(crashSignal.load());
}

// Said as the crash report says it: the exception and where it was thrown, then abort.
[[noreturn]] void OnTerminate() {
    if (const std::exception_ptr current = std::current_exception()) {
        if (trace::ThrownStack(trace::CurrentThrown(), terminateStack)) terminateStackSet = true;
        std::string reason = "an exception nothing caught: ";
        try {
            reason += DescribeCurrentException();
        } catch (...) {
        }
        trace::SetStopReason(reason);
    } else {
        trace::SetStopReason("std::terminate was called");
    }
    std::abort();
}

}  // namespace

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
    const bool overflow = (signal == SIGSEGV && RanOutOfStack());
    if (!overflow) WriteAfterCrash(stream, fd, Cause(signal, ""));
    sem_post(&findLines);
    timespec deadline = {};
    clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_sec += kFindSeconds;
    int waited;
    while ((waited = sem_timedwait(&linesFound, &deadline)) != 0 && errno == EINTR) {
    }
    const bool found = waited == 0;
    if (overflow) WriteAfterCrash(stream, fd, Cause(signal, found ? foundFunction : ""));
    if (found) WriteAfterCrash(stream, fd, foundLines);
}

void ReportSanitizerStopsWith(std::string_view (*report)()) {
    sanitizerReport = report;
}

void CatchCrashes(std::function<void(int signal)> crashed, const pthread_t *toolkitThread) {
    crashedAction = std::move(crashed);
    hasToolkit = toolkitThread != nullptr;
    if (hasToolkit) toolkit = *toolkitThread;
    sem_init(&crashSignalled, 0, 0);
    sem_init(&findLines, 0, 0);
    sem_init(&linesFound, 0, 0);
    trace::PrepareCapture();
    trace::ReportStopReasons();
    std::set_terminate(OnTerminate);
    std::thread(AfterCrash).detach();
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 1024 * 1024);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t finder;
    pthread_create(&finder, &attributes, FindLines, nullptr);
    pthread_attr_destroy(&attributes);
    struct sigaction action = {};
    action.sa_sigaction = OnCrash;
    action.sa_flags = SA_ONSTACK | SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    for (int signal : kCrashSignals) sigaction(signal, &action, nullptr);
}

void WriteAfterCrash(FILE *stream, int fd, std::string_view text) {
    if (text.empty() && stream != stdout) return;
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
