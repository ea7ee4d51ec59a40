// The standard stream bridge: pipes on descriptors 0, 1 and 2, and standard input and error
// replaced by streams of our own whose refill and writes go through the two hooks. Uses POSIX,
// glibc's fopencookie and assignable stdin/stderr, and libstdc++'s stdio_sync_filebuf.
// May use: common/, errors/, strings/ and the framework (console/framework/); never graphics/ or sound/.
#include "console/stream_bridge.h"

#include <ext/stdio_sync_filebuf.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <utility>

namespace vantry::console {

int gPipesToClose[3] = {-1, -1, -1};

namespace {

constexpr useconds_t usecdelay = 100000;  // before and after each write to standard error
constexpr int kDrainSize = 1024;
constexpr int kConsolePipeSize = 1 << 20;

// The cookie of each of our two streams: the descriptor it reads or writes.
struct StreamCookie {
    int fd;
};
StreamCookie inCookie{STDIN_FILENO};
StreamCookie errCookie{STDERR_FILENO};
// Set once by ConnectStandardStreams, before any thread reads.
std::function<void()> beforeReadHook;

int DescriptorOf(void *cookie) { return static_cast<StreamCookie *>(cookie)->fd; }

// A signal caught elsewhere in the program should not turn into a failed read.
ssize_t PlainRead(void *cookie, char *buffer, size_t count) {
    ssize_t n;
    do {
        n = read(DescriptorOf(cookie), buffer, count);
    } while (n < 0 && errno == EINTR);
    return n;
}

// The stream takes anything short of the whole count as an error, so a short write is carried
// on; on a real error it gets the count that went out.
ssize_t PlainWrite(void *cookie, const char *buffer, size_t count) {
    size_t done = 0;
    while (done < count) {
        ssize_t n = write(DescriptorOf(cookie), buffer + done, count - done);
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (n == 0 || errno != EINTR)
            break;
    }
    return static_cast<ssize_t>(done);
}

// Fixed before main, so the hooks can always call through to them.
cookie_read_function_t *const orig_read_fn = PlainRead;
cookie_write_function_t *const orig_errwrite_fn = PlainWrite;

// Runs only when the stream's buffer is empty, so lines that already came in with an earlier
// refill are kept. Bytes waiting in the pipe were typed while the program was not reading and
// are dropped.
ssize_t patched_read(void *cookie, char *buffer, size_t count) {
    int fd = DescriptorOf(cookie);
    int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) {
        fcntl(fd, F_SETFL, flags | O_NONBLOCK);
        char drain[kDrainSize];
        (void)orig_read_fn(cookie, drain, sizeof drain);
        fcntl(fd, F_SETFL, flags);
    }
    if (beforeReadHook) beforeReadHook();
    return orig_read_fn(cookie, buffer, count);
}

ssize_t patched_errwrite(void *cookie, const char *buffer, size_t count) {
    usleep(usecdelay);
    ssize_t result = orig_errwrite_fn(cookie, buffer, count);
    usleep(usecdelay);
    return result;
}

// The console reads its pipes in large chunks, and a fast writer stalls on the default 64 KB.
// Best effort: past the system's limit the pipe keeps its size.
void Enlarge(int pipeEnd) { fcntl(pipeEnd, F_SETPIPE_SZ, kConsolePipeSize); }

// Neither stream can seek, and closing one leaves its descriptor open.
constexpr cookie_io_functions_t kInputFunctions{
    .read = patched_read, .write = nullptr, .seek = nullptr, .close = nullptr};
constexpr cookie_io_functions_t kErrorFunctions{
    .read = nullptr, .write = patched_errwrite, .seek = nullptr, .close = nullptr};

}  // namespace

// A pipe that cannot be made leaves -1 at its ends and its standard descriptor as it was. The
// ends put on 0, 1 and 2 are never closed, so the console's ends see no end of file while the
// process lives.
// Every pipe end is close-on-exec; dup2 clears that on 0, 1 and 2, so a program the student
// starts inherits the standard descriptors but never holds the console's ends open.
ConsoleEnds ConnectStandardStreams(std::function<void()> beforeRead) {
    beforeReadHook = std::move(beforeRead);
    // Whatever was written before now belongs to the descriptors it was written for.
    std::fflush(stdout);
    std::fflush(stderr);

    int outPipe[2] = {-1, -1};
    pipe2(outPipe, O_CLOEXEC);
    Enlarge(outPipe[1]);
    dup2(outPipe[1], fileno(stdout));

    int errPipe[2] = {-1, -1};
    pipe2(errPipe, O_CLOEXEC);
    Enlarge(errPipe[1]);
    dup2(errPipe[1], fileno(stderr));

    int inPipe[2] = {-1, -1};
    pipe2(inPipe, O_CLOEXEC);
    dup2(inPipe[0], fileno(stdin));

    gPipesToClose[0] = inPipe[1];
    gPipesToClose[1] = outPipe[0];
    gPipesToClose[2] = errPipe[0];

    // The C++ streams read and write through the same C streams, so scanf and std::cin share one
    // buffer, and both kinds of output keep their order.
    inCookie.fd = fileno(stdin);
    if (FILE *in = fopencookie(&inCookie, "r", kInputFunctions)) {
        // As on a terminal, a line-buffered input stream sends out a prompt still held in
        // standard output before each refill.
        std::setvbuf(in, nullptr, _IOLBF, BUFSIZ);
        stdin = in;
        std::cin.rdbuf(new __gnu_cxx::stdio_sync_filebuf<char>(in));
    }
    errCookie.fd = fileno(stderr);
    if (FILE *err = fopencookie(&errCookie, "w", kErrorFunctions)) {
        std::setvbuf(err, nullptr, _IONBF, 0);
        stderr = err;
        std::cerr.rdbuf(new __gnu_cxx::stdio_sync_filebuf<char>(err));
        std::clog.rdbuf(new __gnu_cxx::stdio_sync_filebuf<char>(err));
    }
    // On a pipe glibc buffers standard output fully, which would hold every line, prompts
    // included, until the program ends; line-buffered, it behaves as on a terminal. A stream
    // that has already been written to only starts flushing at newlines once it is given a
    // buffer anew, hence one of our own.
    static char outBuffer[BUFSIZ];
    std::setvbuf(stdout, outBuffer, _IOLBF, sizeof outBuffer);

    return {inPipe[1], outPipe[0], errPipe[0]};
}

}  // namespace vantry::console
