// SPDX-License-Identifier: Zlib
// The source lines of code addresses, from the debug information of the running program: the
// back end of the at-lines (errors/dw/ reads it with libdw).
// May use: the standard library only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace vantry::trace {

// One frame as the source shows it. A function the compiler inlined into another is a frame of
// its own, called from the line where the source calls it.
struct SourceFrame {
    std::string file;      // as the debug information names it, often a whole path
    int line = 0;
    std::string function;  // demangled, with its parameters
};

// Calls `each` for the frames at each address, innermost first, inlined ones included, until it
// returns false. Addresses are within the instruction a frame is at. Addresses without debug
// information give no frames; without libdw, nothing does.
void ForEachSourceFrame(const std::uintptr_t *pcs, int count, const std::function<bool(const SourceFrame &)> &each);

}  // namespace vantry::trace
