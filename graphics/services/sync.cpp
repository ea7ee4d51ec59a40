// SPDX-License-Identifier: Zlib
// Semaphores over a mutex and a condition variable.
// May use: the framework (console/framework/) and the standard library (the platform layer's interface).
#include "graphics/services/sync.h"

#include <chrono>

namespace vantry::gfx {

void Semaphore::signal() {
    {
        const SharedHold shared;
        std::lock_guard hold(mutex_);
        if (count_ >= maximum_) return;
        ++count_;
    }
    changed_.notify_one();
}

// A program stopped while it waits here parks once the wait is over, not holding the mutex.
bool Semaphore::wait(std::int32_t timeoutMs) {
    const SharedHold shared;
    std::unique_lock hold(mutex_);
    auto signalled = [this] { return count_ > 0; };
    if (timeoutMs == kWaitForever) {
        changed_.wait(hold, signalled);
    } else if (!changed_.wait_for(hold, std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs), signalled)) {
        return false;
    }
    --count_;
    return true;
}

}  // namespace vantry::gfx
