// SPDX-License-Identifier: Zlib
// The write beside and the rename over.
// May use: the standard library only.
#include "common/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace vantry {

std::string ReplaceFileWhole(const std::string &path, std::string_view bytes) {
    std::vector<char> name(path.begin(), path.end());
    const char suffix[] = ".XXXXXX";
    name.insert(name.end(), suffix, suffix + sizeof suffix);
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    const auto fail = [&](int error) {
        close(fd);
        unlink(name.data());
        return std::string(std::strerror(error));
    };
    // As a file the program made with the usual mode would be: readable by all.
    if (fchmod(fd, 0644) != 0) return fail(errno);
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail(n < 0 ? errno : ENOSPC);
        bytes.remove_prefix(std::size_t(n));
    }
    if (close(fd) != 0) {
        const int error = errno;
        unlink(name.data());
        return std::strerror(error);
    }
    if (rename(name.data(), path.c_str()) != 0) {
        const int error = errno;
        unlink(name.data());
        return std::strerror(error);
    }
    return {};
}

}  // namespace vantry
