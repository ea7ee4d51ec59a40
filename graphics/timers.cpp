// Timers as work handed to the main thread: a zero-delay timer is a queued call, and the due
// flag keeps at most one call of a re-armable timer in the queue.
#include "graphics/timers.h"

#include "console/framework_app.h"
#include "graphics/window_services.h"

namespace gfx {

void InstallOneShotTimer(std::function<void()> handler) {
    if (!HaveWindowSystem()) return;  // The terminal host has no event loop to run it.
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

}  // namespace gfx
