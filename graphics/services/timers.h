// SPDX-License-Identifier: Zlib
// Timers on the main thread's event loop that any thread arms without waiting. Built on the
// framework's hand-over to the main thread; no Qt types.
// May use: the framework (console/framework/) and the standard library (the platform layer's interface).
#pragma once

#include <atomic>
#include <functional>

namespace vantry::gfx {

// Runs handler once on the main thread's event loop, as soon as it can. Any thread.
void InstallOneShotTimer(std::function<void()> handler);

// A timer that is dormant until armed and fires once each time it comes due. Arming it again
// while it is already due changes nothing, so a loop that arms it faster than the main thread
// runs it cannot flood the event queue; arming it from inside its handler makes it due again.
class EventLoopTimer {
public:
    explicit EventLoopTimer(std::function<void()> handler) : handler_(std::move(handler)) {}
    void fireNow();  // Any thread; returns without waiting for the handler.

private:
    std::function<void()> handler_;
    std::atomic<bool> due_{false};  // Set by whoever arms it, cleared as the handler starts (the main thread, or in a headless run the arming thread).
};

}  // namespace vantry::gfx
