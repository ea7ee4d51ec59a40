// SPDX-License-Identifier: Zlib
// The toolkit log: a file opened on the first line, or the host's descriptor, or nothing; and a
// C stream that writes into it.
// May use: the standard library only.
#include "common/toolkit_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>

namespace vantry {
namespace {

// Read before main, while the working folder is still the one the program was started in.
std::string LogPath() {
    const char *wanted = std::getenv("VANTRY_TOOLKIT_LOG");
    if (!wanted || !*wanted) return {};
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(wanted, ec);
    return ec ? wanted : absolute.string();
}
const std::string logPath = LogPath();

std::mutex logLock;
int logFile = -1;  // Opened on the first line, under logLock.
std::atomic<int> fallback{-1};

void WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        text.remove_prefix(std::size_t(n));
    }
}

ssize_t CookieWrite(void *, const char *bytes, size_t count) {
    WriteToolkitDiagnostic({bytes, count});
    return ssize_t(count);
}

std::recursive_mutex stderrLock;  // Held while stderr points at the log.

}  // namespace

void WriteToolkitDiagnostic(std::string_view text) {
    std::lock_guard hold(logLock);
    if (!logPath.empty()) {
        if (logFile < 0) logFile = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (logFile >= 0) WriteAll(logFile, text);
        return;
    }
    if (const int fd = fallback.load(); fd >= 0) WriteAll(fd, text);
}

void SetToolkitFallback(int descriptor) {
    fallback = descriptor;
}

namespace detail {

std::FILE *SwapStderrToToolkit() {
    static std::FILE *const toolkit = [] {
        std::FILE *stream = fopencookie(nullptr, "w", {.read = nullptr, .write = CookieWrite, .seek = nullptr, .close = nullptr});
        if (stream) std::setvbuf(stream, nullptr, _IOLBF, BUFSIZ);
        return stream;
    }();
    stderrLock.lock();
    std::FILE *saved = stderr;
    if (toolkit) stderr = toolkit;
    return saved;
}

void RestoreStderr(std::FILE *saved) {
    if (stderr != saved) std::fflush(stderr);
    stderr = saved;
    stderrLock.unlock();
}

}  // namespace detail

}  // namespace vantry
