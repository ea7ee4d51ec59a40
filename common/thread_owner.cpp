// SPDX-License-Identifier: Zlib
// The thread checks' record of which thread is the main one, and their message. Empty in builds
// without VANTRY_THREAD_CHECKS.
// May use: the standard library only.
#include "common/thread_owner.h"

#ifdef VANTRY_THREAD_CHECKS

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "common/toolkit_log.h"

namespace vantry {
namespace {

// Set once by the window host before the student thread starts, which publishes it to that
// thread; atomic for the threads made earlier (the crash and stop threads).
std::atomic<bool> separated{false};
thread_local bool onMainThread = false;

const char *Name(ThreadOwner owner) {
    return owner == ThreadOwner::kMainThread ? "the main thread" : "the student program's threads";
}

}  // namespace

void SeparateMainThreadFromStudent() {
    onMainThread = true;
    separated.store(true, std::memory_order_relaxed);
}

namespace detail {

bool OnOwner(ThreadOwner owner) {
    if (!separated.load(std::memory_order_relaxed)) return true;
    return onMainThread == (owner == ThreadOwner::kMainThread);
}

void WrongThread(ThreadOwner owner, const char *state, const char *where) {
    const std::string message = std::string("Vantry: thread check failed at ") + where + ": " + state + " belongs to " +
                                Name(owner) + ", and was touched on " +
                                (onMainThread ? "the main thread" : "another thread") + "\n";
    // Standard error is the console's pipe in the window host: the toolkit log reaches the
    // terminal the program was started from as well.
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, message.data(), message.size());
    WriteToolkitDiagnostic(message);
    std::abort();
}

}  // namespace detail
}  // namespace vantry

#endif
