// SPDX-License-Identifier: Zlib
// Semaphores with a maximum count and timed waits, and the critical region: the student thread's
// and the main thread's only meeting points. Standard library only.
// May use: the framework (console/framework/) and the standard library (the platform layer's interface).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "common/stop_point.h"

namespace vantry::gfx {

inline constexpr std::int32_t kWaitForever = 2147483647;  // Milliseconds: no time limit.

class Semaphore {
public:
    // A maximum of 0 makes a semaphore that is never signalled: every wait lasts its time-out.
    Semaphore(int maximum, int initial) : maximum_(maximum), count_(initial) {}
    void signal();  // Wakes a waiter, or leaves one pending signal up to the maximum.
    // True when signalled, false when the time-out passed first.
    bool wait(std::int32_t timeoutMs);

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    const int maximum_;
    int count_;
};

// Mutual exclusion between the two threads; held through std::lock_guard or std::unique_lock.
// A shared hold too, so that a program stopped while it draws lets go of the buffer first.
class CriticalRegion {
public:
    void lock() {
        EnterSharedHold();
        mutex_.lock();
    }
    void unlock() {
        mutex_.unlock();
        LeaveSharedHold();
    }
    bool try_lock() {
        EnterSharedHold();
        if (mutex_.try_lock()) return true;
        LeaveSharedHold();
        return false;
    }

private:
    std::mutex mutex_;
};

}  // namespace vantry::gfx
