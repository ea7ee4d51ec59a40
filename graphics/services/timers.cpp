// SPDX-License-Identifier: Zlib
// Timers as work handed to the main thread: a zero-delay timer is a queued call, and the due
// flag keeps at most one call of a re-armable timer in the queue.
// May use: the framework (console/framework/) and the standard library (the platform layer's interface).
#include "graphics/services/timers.h"

#include "console/framework/framework_app.h"
#include "graphics/services/window_services.h"

namespace vantry::gfx {

void InstallOneShotTimer(std::function<void()> handler) {
    fw::PerformOnMainThread(std::move(handler));
}

void EventLoopTimer::fireNow() {
    if (due_.exchange(true)) return;
    fw::PerformOnMainThread([this] {
        // Cleared before the handler runs: a refresh asked for during the copy gets its own.
        due_ = false;
        handler_();
    });
}

}  // namespace vantry::gfx
