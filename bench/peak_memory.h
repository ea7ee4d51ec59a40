// SPDX-License-Identifier: Zlib
// The benchmarks' reading of a process's peak memory.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

// The peak resident kilobytes of this process so far (VmHWM), or -1 when it cannot be read.
inline long PeakResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return -1;
}
