// SPDX-License-Identifier: Zlib
// The standard stream bridge: pipes on descriptors 0, 1 and 2, and the three standard C streams
// replaced by streams of our own, whose refill and writes keep the console's rules: input read
// in the order sent, the console raised before a read, output and errors shown in the order written.
// Uses POSIX, Linux's eventfd, glibc's fopencookie, assignable stdin/stdout/stderr and two fields
// of its FILE, and libstdc++'s stdio_sync_filebuf.
// May use: common/, errors/, strings/ and the framework (console/framework/); never graphics/ or sound/.
#include "console/stream_bridge.h"

#include <ext/stdio_sync_filebuf.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <iostream>
#include <mutex>
#include <thread>
#include <utility>

#include "common/stop_point.h"
#include "common/thread_owner.h"

namespace vantry::console {

int gPipesToClose[3] = {-1, -1, -1};

namespace {

constexpr int kConsolePipeSize = 1 << 20;
// A console that has read nothing for this long is not going to: a write stops waiting for it.
constexpr auto kConsolePatience = std::chrono::seconds(2);

// The cookie of each of our streams: the descriptor it reads or writes.
struct StreamCookie {
    int fd;
};
StreamCookie inCookie{STDIN_FILENO};
StreamCookie outCookie{STDOUT_FILENO};
StreamCookie errCookie{STDERR_FILENO};

// Set once by ConnectStandardStreams, before any other thread exists.
std::function<void()> beforeReadHook;
std::thread::id consoleThread;

int DescriptorOf(void *cookie) { return static_cast<StreamCookie *>(cookie)->fd; }

// A signal caught elsewhere in the program should not turn into a failed read.
ssize_t PlainRead(int fd, char *buffer, size_t count) {
    ssize_t n;
    do {
        n = read(fd, buffer, count);
    } while (n < 0 && errno == EINTR);
    return n;
}

// The stream takes anything short of the whole count as an error, so a short write is carried
// on; on a real error it gets the count that went out.
ssize_t PlainWrite(int fd, const char *buffer, size_t count) {
    size_t done = 0;
    while (done < count) {
        ssize_t n = write(fd, buffer + done, count - done);
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (n == 0 || errno != EINTR)
            break;
    }
    return static_cast<ssize_t>(done);
}

// --- Standard input ----------------------------------------------------------------------------

// What the console has sent and the program not yet read, in the order sent: each send's bytes
// still in the pipe (or on their way), and whether it is an end of file. The console's thread
// adds, the reading thread takes. What was typed ahead, before the program asked, is its input
// as much as what was typed while it waited: the console shows both as typed, and the program
// reads both, in order.
struct Send {
    size_t left;
    bool endOfFile;
};

struct InputState {
    std::mutex mutex;
    std::deque<Send> sends;
    int endOfFileSent = -1;  // an eventfd, readable once an end of file is sent
};
InputState input;

// The bridge's locks are taken by the program's thread and the console's: shared holds, so that
// a stopped program never leaves one held (common/stop_point.h).
class Locked {
public:
    explicit Locked(std::mutex &mutex) : lock_(mutex) {}

private:
    const SharedHold shared_;
    const std::lock_guard<std::mutex> lock_;
};

// What a refill does next with the front of the input.
struct Next {
    enum Kind { Nothing, Bytes, EndOfFile } kind;
    size_t bytes = 0;
};

Next NextInput() {
    const Locked locked(input.mutex);
    while (!input.sends.empty()) {
        const Send send = input.sends.front();
        if (send.endOfFile || send.left == 0) {
            input.sends.pop_front();
            if (send.endOfFile) return {Next::EndOfFile};
            continue;
        }
        return {Next::Bytes, send.left};
    }
    return {Next::Nothing};
}

void TookInput(size_t bytes) {
    const Locked locked(input.mutex);
    while (bytes > 0 && !input.sends.empty()) {
        Send &front = input.sends.front();
        const size_t n = std::min(bytes, front.left);
        front.left -= n;
        bytes -= n;
        if (front.left == 0 && !front.endOfFile) input.sends.pop_front();
    }
}

bool NothingSent() {
    const Locked locked(input.mutex);
    return input.sends.empty();
}

// Blocks until the input pipe can be read (bytes, or its end) or an end of file was sent.
void WaitForInput(int fd) {
    pollfd waits[2] = {{fd, POLLIN, 0}, {input.endOfFileSent, POLLIN, 0}};
    if (poll(waits, input.endOfFileSent >= 0 ? 2 : 1, -1) < 0) return;  // A signal: look again.
    if (waits[1].revents & POLLIN) {
        eventfd_t count;
        (void)eventfd_read(input.endOfFileSent, &count);
    }
}

// Runs only when the stream's buffer is empty, so lines that already came in with an earlier
// refill are kept: the bytes sent, in order, up to an end of file the user sent among them.
ssize_t ReadInput(void *cookie, char *buffer, size_t count) {
    // The main thread would wait here for input that only it can send.
    VANTRY_ASSERT_THREAD(kStudentThread, "standard input (the stream bridge's reading side)");
    const int fd = DescriptorOf(cookie);
    bool calledOut = false;
    for (;;) {
        const Next next = NextInput();
        if (next.kind == Next::EndOfFile) return 0;
        if (!calledOut) {
            calledOut = true;
            if (beforeReadHook) beforeReadHook();
        }
        if (next.kind == Next::Bytes) {
            const ssize_t n = PlainRead(fd, buffer, std::min(count, next.bytes));
            if (n > 0) TookInput(size_t(n));
            return n;
        }
        WaitForInput(fd);
        if (!NothingSent()) continue;
        // Readable with nothing announced: bytes from elsewhere, or the end of the pipe.
        pollfd readable{fd, POLLIN, 0};
        if (poll(&readable, 1, 0) == 1) return PlainRead(fd, buffer, count);
    }
}

// --- Standard output and error -----------------------------------------------------------------

struct OutputState {
    std::mutex mutex;
    std::condition_variable taken;
    unsigned long reads = 0;  // how often the console has read, to tell a slow one from a gone one
    bool closed = false;
    int outPipe = -1, errPipe = -1;  // the write ends, where the unread bytes can be counted
    std::atomic<int> lastWritten{STDOUT_FILENO};
    std::atomic<char> lastByte{'\n'};
};
OutputState output;

int Unread(int pipeEnd) {
    int unread = 0;
    return ioctl(pipeEnd, FIONREAD, &unread) == 0 ? unread : 0;
}

// Before a write to one of the two streams: everything written to the other is in the console
// first. Only a switch between them can wait; the console's own thread never does, since it is
// the one that reads.
void KeepOrder(int fd) {
    if (output.lastWritten.load() == fd) return;
    if (std::this_thread::get_id() != consoleThread) {
        const int other = fd == STDOUT_FILENO ? output.errPipe : output.outPipe;
        const SharedHold shared;
        std::unique_lock lock(output.mutex);
        while (!output.closed && Unread(other) > 0) {
            const unsigned long before = output.reads;
            if (output.taken.wait_for(lock, kConsolePatience) == std::cv_status::timeout && output.reads == before) break;
        }
    }
    output.lastWritten = fd;
}

ssize_t WriteOutput(void *cookie, const char *buffer, size_t count) {
    const int fd = DescriptorOf(cookie);
    KeepOrder(fd);
    const ssize_t written = PlainWrite(fd, buffer, count);
    if (written > 0) output.lastByte = buffer[written - 1];
    return written;
}

// The console reads its pipes in large chunks, and a fast writer stalls on the default 64 KB.
// Best effort: past the system's limit the pipe keeps its size.
void Enlarge(int pipeEnd) { fcntl(pipeEnd, F_SETPIPE_SZ, kConsolePipeSize); }

// None of the streams can seek, and closing one leaves its descriptor open.
constexpr cookie_io_functions_t kInputFunctions{
    .read = ReadInput, .write = nullptr, .seek = nullptr, .close = nullptr};
constexpr cookie_io_functions_t kOutputFunctions{
    .read = nullptr, .write = WriteOutput, .seek = nullptr, .close = nullptr};

}  // namespace

// The cookie stream takes over two fields of glibc's FILE that it has no use of its own for: the
// descriptor, and the wide-character half, which freopen writes to (a cookie stream has none, and
// freopen would crash) and the wide functions work in.
FILE *StandInFor(FILE *standard, int descriptor, void *cookie, const char *mode, cookie_io_functions_t functions) {
    FILE *stream = fopencookie(cookie, mode, functions);
    if (!stream) return nullptr;
    stream->_fileno = descriptor;
    stream->_wide_data = standard->_wide_data;
    return stream;
}

void InputSent(std::size_t bytes) {
    VANTRY_ASSERT_THREAD(kMainThread, "the console's side of the stream bridge");
    if (bytes == 0) return;
    const Locked locked(input.mutex);
    input.sends.push_back({bytes, false});
}

void EndOfInputSent() {
    VANTRY_ASSERT_THREAD(kMainThread, "the console's side of the stream bridge");
    {
        const Locked locked(input.mutex);
        input.sends.push_back({0, true});
    }
    if (input.endOfFileSent >= 0) (void)eventfd_write(input.endOfFileSent, 1);
}

void OutputTaken() {
    VANTRY_ASSERT_THREAD(kMainThread, "the console's side of the stream bridge");
    {
        const Locked locked(output.mutex);
        ++output.reads;
    }
    output.taken.notify_all();
}

void ConsoleClosed() {
    {
        const Locked locked(output.mutex);
        output.closed = true;
    }
    output.taken.notify_all();
}

bool OutputAtLineStart() { return output.lastByte == '\n'; }

namespace {

// Standard input for std::cin. glibc keeps a stream at end of file until clearerr; std::cin has
// an end-of-file state of its own, and once the program clears that (std::cin.clear()) its next
// read waits for input again, as it did before glibc made the C stream's state stick.
class InputBuffer : public __gnu_cxx::stdio_sync_filebuf<char> {
public:
    using stdio_sync_filebuf::stdio_sync_filebuf;

protected:
    int_type underflow() override {
        std::clearerr(file());
        return stdio_sync_filebuf::underflow();
    }
    int_type uflow() override {
        std::clearerr(file());
        return stdio_sync_filebuf::uflow();
    }
    std::streamsize xsgetn(char *s, std::streamsize n) override {
        std::clearerr(file());
        return stdio_sync_filebuf::xsgetn(s, n);
    }
};

}  // namespace

void KeepCppStreamsOnStdio() {
    std::ios::sync_with_stdio(false);
    std::cin.rdbuf(new InputBuffer(stdin));
    std::cout.rdbuf(new __gnu_cxx::stdio_sync_filebuf<char>(stdout));
    std::cerr.rdbuf(new __gnu_cxx::stdio_sync_filebuf<char>(stderr));
    std::clog.rdbuf(new __gnu_cxx::stdio_sync_filebuf<char>(stderr));
    std::wcin.rdbuf(new __gnu_cxx::stdio_sync_filebuf<wchar_t>(stdin));
    std::wcout.rdbuf(new __gnu_cxx::stdio_sync_filebuf<wchar_t>(stdout));
    std::wcerr.rdbuf(new __gnu_cxx::stdio_sync_filebuf<wchar_t>(stderr));
    std::wclog.rdbuf(new __gnu_cxx::stdio_sync_filebuf<wchar_t>(stderr));
}

// A pipe that cannot be made leaves -1 at its ends and its standard descriptor as it was. The
// ends put on 0, 1 and 2 are never closed, so the console's ends see no end of file while the
// process lives.
// Every pipe end is close-on-exec; dup2 clears that on 0, 1 and 2, so a program the student
// starts inherits the standard descriptors but never holds the console's ends open.
ConsoleEnds ConnectStandardStreams(std::function<void()> beforeRead) {
    beforeReadHook = std::move(beforeRead);
    consoleThread = std::this_thread::get_id();
    // Whatever was written before now belongs to the descriptors it was written for.
    std::fflush(stdout);
    std::fflush(stderr);

    int outPipe[2] = {-1, -1};
    pipe2(outPipe, O_CLOEXEC);
    Enlarge(outPipe[1]);
    dup2(outPipe[1], STDOUT_FILENO);

    int errPipe[2] = {-1, -1};
    pipe2(errPipe, O_CLOEXEC);
    Enlarge(errPipe[1]);
    dup2(errPipe[1], STDERR_FILENO);

    int inPipe[2] = {-1, -1};
    pipe2(inPipe, O_CLOEXEC);
    dup2(inPipe[0], STDIN_FILENO);

    gPipesToClose[0] = inPipe[1];
    gPipesToClose[1] = outPipe[0];
    gPipesToClose[2] = errPipe[0];
    output.outPipe = outPipe[1];
    output.errPipe = errPipe[1];
    input.endOfFileSent = eventfd(0, EFD_CLOEXEC);

    // The C++ streams read and write through the same C streams, so scanf and std::cin share one
    // buffer, and both kinds of output keep their order.
    if (FILE *in = StandInFor(stdin, inCookie.fd, &inCookie, "r", kInputFunctions)) {
        // As on a terminal, a line-buffered input stream sends out a prompt still held in
        // standard output before each refill.
        std::setvbuf(in, nullptr, _IOLBF, BUFSIZ);
        stdin = in;
    }
    // On a pipe glibc would buffer standard output fully, holding every line, prompts included,
    // until the program ends; line-buffered, it behaves as on a terminal.
    if (FILE *out = StandInFor(stdout, outCookie.fd, &outCookie, "w", kOutputFunctions)) {
        static char outBuffer[BUFSIZ];
        std::setvbuf(out, outBuffer, _IOLBF, sizeof outBuffer);
        stdout = out;
    }
    if (FILE *err = StandInFor(stderr, errCookie.fd, &errCookie, "w", kOutputFunctions)) {
        std::setvbuf(err, nullptr, _IONBF, 0);
        stderr = err;
    }
    KeepCppStreamsOnStdio();

    return {inPipe[1], outPipe[0], errPipe[0]};
}

}  // namespace vantry::console
