// SPDX-License-Identifier: Zlib
// ReplaceFile over POSIX calls: a file created beside the target with O_EXCL, written, synced and
// renamed over it; every failure removes what it made.
// May use: the standard library and POSIX only.
#include "common/replace_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantry {
namespace {

std::string Failure(const std::string &what, int error) {
    return what + ": " + std::strerror(error);
}

// The file a link leads to, when path is a link to something that exists; else path itself.
std::string Target(const std::string &path) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

}  // namespace

std::string ReplaceFile(const std::string &path, std::string_view bytes, ReplaceHow how) {
    const std::string target = how.followLink ? Target(path) : path;
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);

    // Created with O_EXCL under a name of its own, so no other file is ever written through it;
    // the mode given is what the umask makes of a new file's.
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = folder + "/." + name + "." + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".tmp";
        fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return Failure("Cannot create a file in " + folder, errno);

    int error = 0;
    std::string failure;
    struct stat existing;
    if (lstat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) &&
        fchmod(fd, existing.st_mode & 07777) != 0) {
        error = errno;
        failure = "Cannot give the new " + target + " the permissions of the old";
    }
    if (!error && (!WriteAll(fd, bytes) || (how.toDisk && fsync(fd) != 0))) {
        error = errno ? errno : EIO;
        failure = "Cannot write " + target;
    }
    // close can be where a network file system reports the write that failed.
    if (close(fd) != 0 && !error) {
        error = errno;
        failure = "Cannot write " + target;
    }
    if (!error && rename(temporary.c_str(), target.c_str()) != 0) {
        error = errno;
        failure = "Cannot replace " + target;
    }
    if (error) {
        unlink(temporary.c_str());
        return Failure(failure, error);
    }
    // The rename itself on the disk, so that the new name survives a crash; a folder that cannot
    // be synced still holds the file.
    if (!how.toDisk) return "";
    if (const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return "";
}

}  // namespace vantry
