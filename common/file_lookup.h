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

}  // namespace vantry
