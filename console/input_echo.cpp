// SPDX-License-Identifier: Zlib
// The echoing standard input: a stream of glibc's fopencookie whose refill hands out at most one
// line and writes it to standard output as it goes.
// May use: common/, errors/, strings/ and the framework (console/framework/); never graphics/ or sound/.
#include "console/input_echo.h"

#include "console/stream_bridge.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <vector>

namespace vantry::console {
namespace {

constexpr std::size_t kReadSize = 1 << 16;

// Bytes read from descriptor 0 and not yet handed out: pending_[taken_, end).
struct EchoState {
    std::vector<char> pending;
    std::size_t taken = 0;
    bool ended = false;    // Descriptor 0 reached its end (or failed).
    bool midLine = false;  // The last bytes handed out did not end a line.
};
EchoState state;

// Reads more of descriptor 0 into the pending bytes; false at its end.
bool ReadMore() {
    if (state.taken > 0 && state.taken * 2 >= state.pending.size()) {
        state.pending.erase(state.pending.begin(), state.pending.begin() + std::ptrdiff_t(state.taken));
        state.taken = 0;
    }
    const std::size_t had = state.pending.size();
    state.pending.resize(had + kReadSize);
    ssize_t n;
    do {
        n = read(STDIN_FILENO, state.pending.data() + had, kReadSize);
    } while (n < 0 && errno == EINTR);
    state.pending.resize(had + std::size_t(n > 0 ? n : 0));
    return n > 0;
}

void Echo(const char *bytes, std::size_t count) {
    std::fwrite(bytes, 1, count, stdout);
    std::fflush(stdout);
}

// Called by the stream when its buffer is empty: the rest of the current line, or as much of it
// as fits, echoed as it is handed out.
ssize_t EchoingRead(void *, char *buffer, size_t count) {
    auto newline = [] {
        const std::size_t left = state.pending.size() - state.taken;
        if (left == 0) return static_cast<const char *>(nullptr);
        return static_cast<const char *>(std::memchr(state.pending.data() + state.taken, '\n', left));
    };
    while (!state.ended && !newline()) state.ended = !ReadMore();
    const std::size_t available = state.pending.size() - state.taken;
    if (available == 0) {
        if (state.midLine) Echo("\n", 1);  // The input's last line had no newline.
        state.midLine = false;
        return 0;
    }
    const char *line = newline();
    const std::size_t lineLength = line ? std::size_t(line - (state.pending.data() + state.taken)) + 1 : available;
    const std::size_t n = std::min(lineLength, count);
    std::memcpy(buffer, state.pending.data() + state.taken, n);
    state.taken += n;
    Echo(buffer, n);
    state.midLine = buffer[n - 1] != '\n';
    return ssize_t(n);
}

constexpr cookie_io_functions_t kEchoFunctions{.read = EchoingRead, .write = nullptr, .seek = nullptr, .close = nullptr};

}  // namespace

void EchoStandardInput() {
    FILE *in = StandInFor(stdin, STDIN_FILENO, nullptr, "r", kEchoFunctions);
    if (!in) return;
    // Line-buffered, so that each refill first sends out a prompt still held in standard output.
    std::setvbuf(in, nullptr, _IOLBF, BUFSIZ);
    stdin = in;
    KeepCppStreamsOnStdio();
}

}  // namespace vantry::console
