// SPDX-License-Identifier: Zlib
// GetFSSpec: the path is joined, never rewritten (no extension, no case folding), so what the
// student wrote is what is looked up.
// May use: the standard library and POSIX only.
#include "common/file_lookup.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <sys/stat.h>

namespace vantry {

int GetFSSpec(std::string folder, std::string name, FSSpec *spec) {
    std::string path = folder + "/" + name;
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return std::int16_t(errno);
    // A folder or a device is not something a sound or a picture can be read from.
    if (S_ISDIR(info.st_mode)) return EISDIR;
    if (!S_ISREG(info.st_mode)) return EINVAL;
    spec->path = std::move(path);
    return 0;
}

std::string WhyNotAFile(int code, const std::string &name) {
    switch (code) {
    case 0:
    case ENOENT:
    case ENOTDIR: return {};
    // An empty name is the folder itself: no file was named.
    case EISDIR: return name.empty() ? std::string() : "it is a folder, not a file";
    case EINVAL: return "it is not a regular file (a FIFO, a device or a socket)";
    default: return std::strerror(code);
    }
}

}  // namespace vantry
