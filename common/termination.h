// SPDX-License-Identifier: Zlib
// The one termination flag, readable by both hosts and every subsystem: the hosts set it, the
// graphics guard reads it.
// May use: the standard library only.
#pragma once

#include <atomic>

namespace vantry {

// Set once the application has begun to terminate; never cleared. Written by the host that
// ends the process (on the main thread in the window host), read by the student thread to stop
// drawing into a window that is going away.
extern std::atomic<bool> gAppTerminating;

}  // namespace vantry
