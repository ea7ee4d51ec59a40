// The frame a student program runs in. Internal to the library: the hosts call it, students don't.
// May use: the standard library only.
#pragma once

namespace vantry {

// Runs Main. An ErrorException leaving it is written to std::cerr as "Error: " + message and
// gives 1; anything else Main throws passes through untouched. Otherwise returns Main's result.
int mainWrapper();

}  // namespace vantry
