// SPDX-License-Identifier: Zlib
// Finding a file in one of the folders beside the program, by the exact name the program gives.
// Shared by named sounds and named pictures; plain POSIX, no media back end.
// May use: the standard library and POSIX only.
#pragma once

#include <string>

namespace vantry {

struct FSSpec {
    std::string path;  // folder + "/" + name, exactly as given
};

// 0 when a regular file (or a link to one) exists at folder + "/" + name, and spec->path is set;
// otherwise a non-zero code: the errno of the failed look-up as a 16-bit signed value, EISDIR for
// a directory, EINVAL for anything else that is not a regular file. spec is untouched then.
int GetFSSpec(std::string folder, std::string name, FSSpec *spec);

// For a code of GetFSSpec: why the name is there but not a file that can be read ("it is a
// folder, not a file", "it is not a regular file (a FIFO, a device or a socket)", or the
// system's reason, as for a loop of links); "" when there is nothing at that name at all.
std::string WhyNotAFile(int code, const std::string &name);

}  // namespace vantry
