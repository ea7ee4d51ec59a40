// SPDX-License-Identifier: Zlib
// Tests of the standard stream bridge. The bridge rewires the whole process, so each scenario runs
// in a child of its own, where one thread plays the console on the pipes' far ends and another the
// student program on the standard streams. Failures are written to the child's standard error as it
// was before the rewiring, and the exit code says whether every check held.
#include "console/stream_bridge.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace vantry::console;
using Clock = std::chrono::steady_clock;

// --- What the bridge calls, in order ---------------------------------------------------------

namespace {
std::mutex callsMutex;
std::condition_variable callsChanged;
std::string calls;  // 'R' for RaiseConsoleWindow, 'U' for UpdateDisplay
std::atomic<bool> inputNonBlockingDuringCall{false};

void Record(char call) {
    std::lock_guard lock(callsMutex);
    calls += call;
    // The real read comes next, and it must block.
    if (fcntl(STDIN_FILENO, F_GETFL) & O_NONBLOCK)
        inputNonBlockingDuringCall = true;
    callsChanged.notify_all();
}
}  // namespace

// What the console's connector passes in: the window raised, then the drawing shown.
void BeforeRead() {
    Record('R');
    Record('U');
}

namespace {

// Reached only when something is broken; a passing test never waits this long.
constexpr auto kPatience = 5s;
constexpr auto kPause = 100ms;  // long enough for the student thread to block in a read or write

// --- Checks inside the child -----------------------------------------------------------------

int reportFd = -1;  // the child's standard error from before the rewiring
std::atomic<bool> failed{false};

std::string Shown(const std::string &text) {
    std::string shown = "\"";
    for (char c : text)
        shown += c == '\n' ? std::string("\\n") : std::string(1, c);
    return shown + "\"";
}

void Fail(const std::string &what) {
    failed = true;
    std::string line = "check failed: " + what + "\n";
    (void)!write(reportFd, line.data(), line.size());
}

void Expect(bool ok, const std::string &what) {
    if (!ok)
        Fail(what);
}

void ExpectEq(const std::string &actual, const std::string &expected, const std::string &what) {
    if (actual != expected)
        Fail(what + ": got " + Shown(actual) + ", expected " + Shown(expected));
}

// --- The two sides ---------------------------------------------------------------------------

void WriteAll(int fd, const std::string &bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0 && errno != EINTR) {
            Fail("write to descriptor " + std::to_string(fd));
            return;
        }
        done += n > 0 ? size_t(n) : 0;
    }
}

struct Console {
    ConsoleEnds ends;

    // A typed line (or paste) sent as the console view sends it: announced, then written.
    void Type(const std::string &text) {
        InputSent(text.size());
        WriteAll(ends.in, text);
    }

    // Up to `count` bytes from one of the console's read ends, stopping early after kPatience.
    std::string Read(int fd, size_t count) {
        std::string got;
        auto deadline = Clock::now() + kPatience;
        while (got.size() < count && Clock::now() < deadline) {
            pollfd p{fd, POLLIN, 0};
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (poll(&p, 1, int(left.count()) + 1) <= 0)
                continue;
            char chunk[65536];
            ssize_t n = read(fd, chunk, std::min(sizeof chunk, count - got.size()));
            if (n <= 0)
                break;
            OutputTaken();
            got.append(chunk, size_t(n));
        }
        return got;
    }
    std::string ReadOut(size_t count) { return Read(ends.out, count); }
    std::string ReadErr(size_t count) { return Read(ends.err, count); }

    // Waits until the bridge has made `count` calls in all.
    bool WaitForCalls(size_t count) {
        std::unique_lock lock(callsMutex);
        return callsChanged.wait_for(lock, kPatience, [&] { return calls.size() >= count; });
    }
    static std::string Calls() {
        std::lock_guard lock(callsMutex);
        return calls;
    }
};

// A flag one thread raises and another waits for.
class Gate {
public:
    void Open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    bool Wait() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kPatience, [&] { return open_; });
    }
    bool IsOpen() {
        std::lock_guard lock(mutex_);
        return open_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
};

// The student program's thread. One that never finishes ends the child at once, since it may
// still touch the scenario's state.
class Student {
public:
    explicit Student(std::function<void()> body)
        : thread_([this, body = std::move(body)] {
              body();
              done_.Open();
          }) {}
    ~Student() {
        if (!Finish()) {
            Fail("the student thread did not finish");
            _exit(1);
        }
    }
    bool Finish() {
        if (!done_.Wait())
            return false;
        if (thread_.joinable())
            thread_.join();
        return true;
    }
    bool Finished() { return done_.IsOpen(); }
    pthread_t Handle() { return thread_.native_handle(); }

private:
    Gate done_;
    std::thread thread_;
};

[[noreturn]] void RunBridged(const std::function<void(Console &)> &scenario,
                             const std::function<void()> &beforeBridge = {}) {
    reportFd = dup(STDERR_FILENO);
    if (beforeBridge)
        beforeBridge();
    Console console{ConnectStandardStreams(BeforeRead)};
    scenario(console);
    Expect(!inputNonBlockingDuringCall, "standard input was non-blocking when the bridge called out");
    _exit(failed ? 1 : 0);
}

#define EXPECT_BRIDGED(...) EXPECT_EXIT(RunBridged(__VA_ARGS__), ::testing::ExitedWithCode(0), "")

std::atomic<int> signalsCaught{0};
void CountSignal(int) { ++signalsCaught; }

// Without SA_RESTART, a signal makes a blocked read or write return early.
void CatchWithoutRestart(int signal) {
    struct sigaction action = {};
    action.sa_handler = CountSignal;
    sigaction(signal, &action, nullptr);
}

// Bytes whose every offset reads differently: "0000,0001,0002,...", cut to `count`.
std::string Numbered(size_t count) {
    std::string text;
    for (int i = 0; text.size() < count; ++i) {
        char token[16];
        std::snprintf(token, sizeof token, "%04d,", i);
        text += token;
    }
    text.resize(count);
    return text;
}

// --- Wiring ----------------------------------------------------------------------------------

bool CloseOnExec(int fd) { return fcntl(fd, F_GETFD) & FD_CLOEXEC; }

size_t PipeMaxSize() {
    size_t size = 0;
    std::ifstream("/proc/sys/fs/pipe-max-size") >> size;
    return size;
}

TEST(StreamBridge, StandardDescriptorsLeadToTheConsoleEnds) {
    EXPECT_BRIDGED(
        [](Console &console) {
            const ConsoleEnds &ends = console.ends;
            Expect(gPipesToClose[0] == ends.in && gPipesToClose[1] == ends.out &&
                       gPipesToClose[2] == ends.err,
                   "gPipesToClose holds the input's write end, the output's and the error's read ends");

            WriteAll(STDOUT_FILENO, "to out\n");
            ExpectEq(console.ReadOut(7), "to out\n", "descriptor 1 to the output pipe");
            WriteAll(STDERR_FILENO, "to err\n");
            ExpectEq(console.ReadErr(7), "to err\n", "descriptor 2 to the error pipe");
            console.Type("to in\n");
            char got[6] = {};
            Expect(read(STDIN_FILENO, got, 6) == 6 && std::string(got, 6) == "to in\n",
                   "the input pipe to descriptor 0");

            for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
                Expect(!CloseOnExec(fd), "descriptor " + std::to_string(fd) + " is inherited");
            for (int fd : {ends.in, ends.out, ends.err})
                Expect(CloseOnExec(fd), "the console's end " + std::to_string(fd) + " is close-on-exec");

            if (PipeMaxSize() >= (1u << 20)) {
                Expect(fcntl(ends.out, F_GETPIPE_SZ) >= (1 << 20), "the output pipe holds 1 MiB");
                Expect(fcntl(ends.err, F_GETPIPE_SZ) >= (1 << 20), "the error pipe holds 1 MiB");
            }

            // Output left in the buffer before the bridge went to the old descriptor.
            std::printf("after\n");
            ExpectEq(console.ReadOut(6), "after\n", "the first bytes on the output pipe");
        },
        [] {
            std::setvbuf(stdout, nullptr, _IOFBF, BUFSIZ);
            std::printf("(written before the bridge)\n");
        });
}

// --- Standard input --------------------------------------------------------------------------

TEST(StreamBridge, KeepsWhatWasTypedBeforeTheProgramRead) {
    struct Case {
        const char *name;
        std::string waiting;  // sent before the program reads
    };
    const Case cases[] = {
        {"one line", "early\n"},
        {"two lines", "early\nearlier\n"},
        {"1500 bytes", Numbered(1499) + "\n"},
        {"more than the pipe holds", Numbered(100000) + "\n"},
        {"a line without its end yet", "ear"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_BRIDGED([&](Console &console) {
            std::string got;
            {
                // Sent as the view sends it: what the pipe cannot take yet follows as it drains.
                InputSent(c.waiting.size());
                std::thread typist([&] { WriteAll(console.ends.in, c.waiting); });
                Student student([&] {
                    std::string line;
                    while (got.find("late") == std::string::npos && std::getline(std::cin, line))
                        got += line + "\n";
                });
                Expect(console.WaitForCalls(2), "the refill called out");
                typist.join();
                console.Type("late\n");
            }
            ExpectEq(got, c.waiting + "late\n", "the lines read up to \"late\"");
            ExpectEq(Console::Calls().substr(0, 2), "RU", "the calls of a refill");
        });
    }
}

TEST(StreamBridge, KeepsWhatWasSentWhileTheProgramReadHoweverItIsSplit) {
    // One paste of many lines, larger than the pipe and than the stream's buffer, sent while the
    // program waits; the program reads it line by line, stopping after the first until a line
    // is typed ahead, then goes on. Every line of the paste arrives, then the line typed ahead.
    std::string paste;
    for (int i = 0; i < 20000; ++i)
        paste += "paste line " + std::to_string(i) + "\n";
    const std::string last = Numbered(20000);
    paste += last + "\n";
    EXPECT_BRIDGED([&](Console &console) {
        Gate firstLine, typedAhead, pasteRead;
        std::string got;
        size_t callsAfterPaste = 0;
        {
            Student student([&] {
                std::string line;
                std::getline(std::cin, line);
                got += line + "\n";
                firstLine.Open();
                typedAhead.Wait();
                while (std::getline(std::cin, line) && line != "late") {
                    got += line + "\n";
                    if (line == last) {
                        callsAfterPaste = Console::Calls().size();
                        pasteRead.Open();
                    }
                }
                got += line;
            });
            Expect(console.WaitForCalls(2), "the refill called out");
            // Sent as the view sends it: in order, what the pipe cannot take yet following as it
            // drains.
            InputSent(paste.size());
            std::thread typist([&] {
                WriteAll(console.ends.in, paste);
                typedAhead.Wait();
                WriteAll(console.ends.in, "ahead\n");
            });
            // The program has its first line and does not read: this is typed ahead.
            Expect(firstLine.Wait(), "the first line read");
            InputSent(6);
            typedAhead.Open();
            typist.join();
            // The read after the paste takes what was typed ahead; the one after it waits.
            Expect(pasteRead.Wait(), "the paste read");
            Expect(console.WaitForCalls(callsAfterPaste + 2), "the read after the paste called out");
            console.Type("late\n");
        }
        Expect(got == paste + "ahead\nlate", "the paste arrived whole, then \"ahead\" and \"late\" (got " +
                                                  std::to_string(got.size()) + " bytes of " +
                                                  std::to_string(paste.size() + 10) + ")");
    });
}

TEST(StreamBridge, EndOfInputIsEndOfFileOnceThenReadsWaitAgain) {
    EXPECT_BRIDGED([](Console &console) {
        std::vector<std::string> lines;
        bool cinAtEnd = false, cAtEnd = false;
        std::string afterClear;
        char afterClearerr[16] = {};
        Gate sawEnd, sawCEnd;
        // A line typed ahead, before the program reads, is its first.
        console.Type("one\n");
        {
            Student student([&] {
                for (std::string line; std::getline(std::cin, line);)
                    lines.push_back(line);
                cinAtEnd = std::cin.eof();
                sawEnd.Open();
                std::cin.clear();
                std::getline(std::cin, afterClear);
                cAtEnd = std::getchar() == EOF;
                sawCEnd.Open();
                std::clearerr(stdin);
                if (!std::fgets(afterClearerr, sizeof afterClearerr, stdin))
                    afterClearerr[0] = '?';
            });
            Expect(console.WaitForCalls(4), "the second refill called out");
            console.Type("two\n");
            Expect(console.WaitForCalls(6), "the third refill called out");
            EndOfInputSent();
            Expect(sawEnd.Wait(), "the program saw the end of its input");
            Expect(console.WaitForCalls(8), "the read after std::cin.clear() waits again");
            console.Type("again\n");
            Expect(console.WaitForCalls(10), "getchar waits too");
            EndOfInputSent();
            Expect(sawCEnd.Wait(), "getchar saw the end");
            Expect(console.WaitForCalls(12), "the read after clearerr waits again");
            console.Type("last\n");
        }
        ExpectEq(lines.size() == 2 ? lines[0] + "|" + lines[1] : "?", "one|two", "the lines before the end");
        Expect(cinAtEnd, "std::cin at end of file");
        ExpectEq(afterClear, "again", "the line after std::cin.clear()");
        Expect(cAtEnd, "getchar at end of file");
        ExpectEq(afterClearerr, "last\n", "the line after clearerr(stdin)");
    });
}

TEST(StreamBridge, EachRefillRaisesTheConsoleThenShowsDrawingThenBlocks) {
    EXPECT_BRIDGED([](Console &console) {
        std::vector<std::string> lines(3);
        Student student([&] {
            for (std::string &line : lines)
                std::getline(std::cin, line);
        });
        // With nothing waiting, the drain must not hold up the calls.
        Expect(console.WaitForCalls(2), "the first refill called out");
        ExpectEq(Console::Calls(), "RU", "the first refill's calls");
        // A signal caught while the program waits must not end its read.
        CatchWithoutRestart(SIGUSR1);
        for (auto end = Clock::now() + kPause; Clock::now() < end;) {
            pthread_kill(student.Handle(), SIGUSR1);
            std::this_thread::sleep_for(5ms);
        }
        Expect(!student.Finished(), "the read blocks until a line comes");

        // Both lines come in with one refill; the second is read from the stream's buffer.
        console.Type("first\nsecond\n");
        Expect(console.WaitForCalls(4), "the third read refilled");
        ExpectEq(Console::Calls(), "RURU", "the calls after two lines from one refill");
        console.Type("third\n");
        Expect(student.Finish(), "the student read three lines");
        ExpectEq(lines[0] + "|" + lines[1] + "|" + lines[2], "first|second|third", "the lines");
    });
}

TEST(StreamBridge, CAndCppInputShareOneBuffer) {
    struct Case {
        const char *name;
        std::string typed;
        std::function<std::string()> read;
        std::string expected;
    };
    const Case cases[] = {
        {"scanf then std::getline", "42 and the rest\n",
         [] {
             int n = 0;
             if (std::scanf("%d", &n) != 1)
                 return std::string("scanf failed");
             std::string rest;
             std::getline(std::cin, rest);
             return std::to_string(n) + "|" + rest;
         },
         "42| and the rest"},
        {"std::cin >> then fgets", "42 and the rest\n",
         [] {
             int n = 0;
             std::cin >> n;
             char rest[64] = {};
             if (!std::fgets(rest, sizeof rest, stdin))
                 return std::string("fgets failed");
             return std::to_string(n) + "|" + rest;
         },
         "42| and the rest\n"},
        {"fgets then std::getline on the next line", "one\ntwo\n",
         [] {
             char first[64] = {};
             if (!std::fgets(first, sizeof first, stdin))
                 return std::string("fgets failed");
             std::string second;
             std::getline(std::cin, second);
             return first + std::string("|") + second;
         },
         "one\n|two"},
        {"std::cin.get then getchar", "ab\n",
         [] {
             char a = char(std::cin.get());
             char b = char(std::getchar());
             return std::string{a, '|', b};
         },
         "a|b"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_BRIDGED([&](Console &console) {
            std::string got;
            {
                Student student([&] { got = c.read(); });
                Expect(console.WaitForCalls(2), "the refill called out");
                console.Type(c.typed);
            }
            ExpectEq(got, c.expected, "what was read");
            ExpectEq(Console::Calls(), "RU", "one refill for the whole input");
        });
    }
}

TEST(StreamBridge, ClosingTheInputPipeIsEndOfFile) {
    for (bool closedWhileReading : {true, false}) {
        SCOPED_TRACE(closedWhileReading ? "closed while the program reads" : "closed before it reads");
        EXPECT_BRIDGED([&](Console &console) {
            if (!closedWhileReading)
                close(console.ends.in);
            bool gotLine = true, cinAtEnd = false, cAtEnd = false;
            {
                Student student([&] {
                    std::string line;
                    gotLine = bool(std::getline(std::cin, line));
                    cinAtEnd = std::cin.eof();
                    cAtEnd = std::getchar() == EOF && std::feof(stdin);
                });
                if (closedWhileReading) {
                    Expect(console.WaitForCalls(2), "the refill called out");
                    close(console.ends.in);
                }
            }
            Expect(!gotLine && cinAtEnd, "std::cin is at end of file");
            Expect(cAtEnd, "stdin is at end of file");
        });
    }
}

// --- Standard output -------------------------------------------------------------------------

TEST(StreamBridge, OutputShowsLineByLineInOrder) {
    struct Case {
        const char *name;
        std::function<void()> write;  // a write that reads goes on once "7" is typed
        bool reads;
        std::string expected;  // on the output pipe while the program is still running
    };
    const auto readSeven = [] {
        int n = 0;
        Expect(std::scanf("%d", &n) == 1 && n == 7, "scanf read the 7 typed after the prompt");
    };
    const Case cases[] = {
        {"printf", [] { std::printf("line\n"); }, false, "line\n"},
        {"std::cout without endl", [] { std::cout << "line\n"; }, false, "line\n"},
        {"printf prompt before scanf",
         [=] {
             std::printf("Age? ");
             readSeven();
         },
         true, "Age? "},
        {"std::cout prompt before scanf",
         [=] {
             std::cout << "Age? ";
             readSeven();
         },
         true, "Age? "},
        {"printf prompt before std::cin",
         [] {
             int n = 0;
             std::printf("Age? ");
             std::cin >> n;
         },
         true, "Age? "},
        {"std::cout and printf in turn",
         [] {
             std::cout << "a\n";
             std::printf("b\n");
             std::cout << "c" << std::endl;
             std::printf("d\n");
             std::cout << "e";
             std::printf("f\n");
         },
         false, "a\nb\nc\nd\nef\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_BRIDGED([&](Console &console) {
            Gate release;
            Student student([&] {
                c.write();
                release.Wait();
            });
            ExpectEq(console.ReadOut(c.expected.size()), c.expected, "the output before the program goes on");
            if (c.reads) {
                Expect(console.WaitForCalls(2), "the refill called out");
                console.Type("7\n");
            }
            release.Open();
        });
    }
}

// --- Standard error --------------------------------------------------------------------------

TEST(StreamBridge, OutputAndErrorsReachASlowConsoleInTheOrderWritten) {
    // A console busy for a while after each chunk it reads, which takes standard output first
    // when both pipes have bytes: it sees each stream's bytes only once the other's before them
    // are in. Whole lines and parts of lines, C and C++.
    const std::string expected = "out 1\nerr 1\nout 2\npart err 2\n rest\nfprintf\nprintf err 3\nout 3\n";
    EXPECT_BRIDGED([&](Console &console) {
        Student student([] {
            std::cout << "out 1\n";
            std::cerr << "err " << 1 << std::endl;
            std::cout << "out 2\npart ";
            std::cerr << "err 2\n";
            std::cout << " rest" << std::endl;
            std::printf("printf ");
            std::fprintf(stderr, "fprintf\n");
            std::fflush(stdout);
            std::clog << "err 3\n" << std::flush;
            std::puts("out 3");
            std::fflush(stdout);
        });
        std::string got;
        while (got.size() < expected.size()) {
            pollfd pipes[2] = {{console.ends.out, POLLIN, 0}, {console.ends.err, POLLIN, 0}};
            if (poll(pipes, 2, int(std::chrono::milliseconds(kPatience).count())) <= 0)
                break;
            const int from = (pipes[0].revents & POLLIN) ? console.ends.out : console.ends.err;
            char chunk[256];
            const ssize_t n = read(from, chunk, sizeof chunk);
            if (n <= 0)
                break;
            got.append(chunk, size_t(n));
            std::this_thread::sleep_for(3 * kPause);  // showing it
            OutputTaken();
        }
        ExpectEq(got, expected, "what the console read, in order");
    });
}

TEST(StreamBridge, ErrorWritesGoOnThroughSignalsAndFullPipes) {
    struct Case {
        const char *name;
        bool prefill;  // fill the error pipe first, so the write waits before its first byte
        size_t extra;  // bytes written beyond the pipe's capacity
    };
    const Case cases[] = {
        {"a write larger than the pipe", false, 12345},
        {"a write into a full pipe", true, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_BRIDGED([&](Console &console) {
            // A blocked write returns short, or fails with EINTR.
            CatchWithoutRestart(SIGUSR1);

            const size_t capacity = size_t(fcntl(console.ends.err, F_GETPIPE_SZ));
            const std::string filler = c.prefill ? Numbered(capacity) : "";
            const std::string payload = c.prefill ? "tail\n" : Numbered(capacity + c.extra);
            WriteAll(STDERR_FILENO, filler);

            size_t written = 0;
            bool streamError = true;
            Student student([&] {
                written = std::fwrite(payload.data(), 1, payload.size(), stderr);
                streamError = std::ferror(stderr);
            });
            // The writer pauses, then blocks on the full pipe; the signals reach it there.
            for (auto end = Clock::now() + 2 * kPause + 50ms; Clock::now() < end;) {
                pthread_kill(student.Handle(), SIGUSR1);
                std::this_thread::sleep_for(5ms);
            }
            std::string got = console.ReadErr(filler.size() + payload.size());
            Expect(student.Finish(), "the write finished");
            Expect(signalsCaught > 0, "the writer caught signals");
            Expect(got == filler + payload, "every byte reached the error pipe in order (got " +
                                                std::to_string(got.size()) + " of " +
                                                std::to_string(filler.size() + payload.size()) + ")");
            Expect(written == payload.size() && !streamError, "fwrite reported the whole write");
        });
    }
}

}  // namespace
