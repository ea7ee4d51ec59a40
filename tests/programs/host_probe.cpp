// SPDX-License-Identifier: Zlib
// A student program for the host tests: what it does is chosen by the PROBE variable.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>
#include <vantry.h>
#include <vector>

// A zero and a null pointer that the compiler cannot see through, so that the crash is the
// processor's (SIGFPE, SIGSEGV) and not a trap it put in their place; the sanitized build's
// checks are left out here (in functions of their own: inlined, they would be checked), as the
// crash is what is tested.
static volatile int zero = 0;
static int *volatile nowhere = nullptr;

__attribute__((noinline, no_sanitize("integer-divide-by-zero"))) int Divide(int a, int b) {
    return a / b;
}

__attribute__((noinline, no_sanitize("null"))) void WriteThrough(int *pointer) {
    *pointer = 1;
}

// A slip a student makes: no parts for a short list, so the division is by zero on a path the
// optimiser can see, where it would put a trap (SIGILL) in place of the division.
__attribute__((noinline, no_sanitize("integer-divide-by-zero"))) int Share(int total, int count) {
    const int parts = count > 5 ? count : 0;
    return total / parts;
}

int Main() {
    const char *probe = std::getenv("PROBE");
    std::string what = probe ? probe : "";
    if (what == "console-size") {
        // A program written for the console window, run where there is none.
        SetConsoleSize(14, 20, 60, true);
        std::cout << "resized" << std::endl;
        return 0;
    }
    if (what == "return7") {
        return 7;
    }
    if (what == "error-after-output") {
        std::cout << "before" << std::endl;
        std::printf("from printf\n");
        std::cout << "half ";
        Error("boom");
    }
    if (what == "other-exception") {
        std::cout << "kept" << std::endl;
        throw std::runtime_error("from the program");
    }
    if (what == "out-of-range") {
        std::vector<int> v(3);
        std::cout << v.at(10) << std::endl;
    }
    if (what == "throw-int") {
        throw 42;
    }
    if (what == "throw-text") {
        throw "no such student";
    }
    if (what == "throw-string") {
        throw std::string("grade out of range: ") + std::to_string(120);
    }
    if (what == "sync-off") {
        // As "fast I/O" tips have it.
        std::ios::sync_with_stdio(false);
        std::cin.tie(nullptr);
        int w = 0;
        std::cout << "number: " << std::flush;
        std::cin >> w;
        std::cerr << "err " << w << std::endl;
        std::cout << "out " << w << std::endl;
        Error("library error");
    }
    if (what == "freopen") {
        // Input from a file and errors to another, as a program redirects itself.
        if (!std::freopen(std::getenv("PROBE_IN"), "r", stdin)) return 2;
        std::string line;
        std::getline(std::cin, line);
        char more[64] = {};
        if (!std::fgets(more, sizeof more, stdin)) return 3;
        if (!std::freopen(std::getenv("PROBE_ERR"), "w", stderr)) return 4;
        std::cerr << "cerr to the file" << std::endl;
        std::fprintf(stderr, "fprintf to the file\n");
        std::cout << "read [" << line << "] [" << more << "]" << std::endl;
        return 0;
    }
    if (what == "exit0") {
        std::cout << "leaving" << std::endl;
        std::exit(0);
    }
    if (what == "exit-after-static") {
        // A static made while the program runs, as the toolkit makes its own the first time it
        // needs them: exit() must not destroy it under the running console.
        static struct Late {
            ~Late() { std::cout << "destroyed" << std::endl; }
        } late;
        std::cout << "leaving" << std::endl;
        std::exit(0);
    }
    if (what == "overflow") {
        std::cout << "recursing" << std::endl;
        static volatile int depth = 0;
        struct Recurse {
            static int Down(int n) {
                volatile char frame[256] = {};
                depth = depth + 1;
                if (depth < 0) return 0;  // Never: depth only grows.
                return Down(n + 1) + frame[n % 256];
            }
        };
        return Recurse::Down(0);
    }
    if (what == "order") {
        // Output and errors interleaved, whole lines and parts of lines, C and C++.
        for (int i = 0; i < 100000; i++) {
            std::cout << "out " << i << '\n';
            if (i % 500 == 0) std::cerr << "err " << i << std::endl;
            if (i % 5000 == 1) {
                std::cout << "part " << i << " ";
                std::cerr << "cerr mid-line " << i << '\n';
                std::printf("printf %d ", i);
                std::fprintf(stderr, "fprintf mid-line %d\n", i);
                std::cout << std::endl;
            }
        }
        return 0;
    }
    if (what == "count-input") {
        // Lines and bytes read until a line "end", and a checksum of them.
        std::string line;
        unsigned long lines = 0, bytes = 0, sum = 0;
        while (std::getline(std::cin, line) && line != "end") {
            lines++;
            bytes += line.size() + 1;
            for (unsigned char c : line) sum = (sum * 31 + c) % 1000000007;
        }
        std::cout << "lines " << lines << " bytes " << bytes << " sum " << sum << std::endl;
        return 0;
    }
    if (what == "until-eof") {
        std::string line;
        int lines = 0;
        std::cout << "lines until end of file:" << std::endl;
        while (std::getline(std::cin, line)) lines++;
        std::cout << lines << " lines, then end of file" << std::endl;
        std::cin.clear();
        std::getline(std::cin, line);
        std::cout << "[" << line << "]" << std::endl;
        return 0;
    }
    if (what == "interleaved") {
        for (int i = 0; i < 3; i++) {
            std::printf("out printf %d\n", i);
            std::fprintf(stderr, "err fprintf %d\n", i);
            std::cout << "out cout " << i << "\n";
            std::cerr << "err cerr " << i << "\n";
        }
        return 0;
    }
    if (what == "echo") {
        std::string line;
        while (std::getline(std::cin, line)) {
            std::cout << "[" << line << "]" << std::endl;
        }
        return 0;
    }
    if (what == "echo-once") {
        std::string line;
        std::cout << "type a line: " << std::flush;
        std::getline(std::cin, line);
        std::cout << "[" << line << "]" << std::endl;
        return 0;
    }
    if (what == "term") {
        const char *term = std::getenv("TERM");
        std::cout << (term ? term : "(unset)") << std::endl;
        return 0;
    }
    if (what == "cwd") {
        char buf[4096];
        std::cout << (getcwd(buf, sizeof buf) ? buf : "?") << std::endl;
        return 0;
    }
    if (what == "flood") {
        // Output and errors as fast as they go, and input asked for now and then, until quit.
        for (long i = 0;; i++) {
            std::cout << "line " << i << '\n';
            if (i % 5000 == 0) std::cerr << "error " << i << std::endl;
        }
    }
    // What a terminal's habits are tried on: a program quiet for a while, the classic endless
    // loop with no output, one that prints forever, one that draws forever, one that reads lines.
    if (what == "quiet-then-print") {
        std::this_thread::sleep_for(std::chrono::seconds(3));
        std::cout << "done" << std::endl;
        return 0;
    }
    if (what == "spin") {
        volatile long i = 0;
        while (true) i = i + 1;
    }
    if (what == "ticker") {
        for (long i = 0;; ++i) {
            std::cout << "tick " << i << std::endl;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    if (what == "draw-spin") {
        InitGraphics();
        std::cout << "drawing" << std::endl;
        for (long i = 0;; ++i) {
            MovePen(0.5 + double(i % 100) / 50, 0.5);
            DrawLine(0, 1);
        }
    }
    if (what == "read-lines") {
        for (std::string line; std::getline(std::cin, line);) std::cout << "[" << line << "]" << std::endl;
        std::cout << "end of input" << std::endl;
        return 0;
    }
    if (what == "compute-then-read") {
        std::cout << "computing" << std::endl;
        std::this_thread::sleep_for(std::chrono::seconds(2));
        int number = 0;
        std::cout << "number? ";
        std::cin >> number;
        std::cout << "you typed " << number << std::endl;
        return 0;
    }
    if (what == "exit3") {
        std::cout << "leaving\n";
        std::exit(3);
    }
    if (what == "segv") {
        std::cout << "crashing" << std::endl;
        std::raise(SIGSEGV);
    }
    if (what == "divide" || what == "null-write") {
        // Output still in the buffer when the program crashes, as a student's `cout << "ratio "`
        // before a division by zero leaves it.
        std::cout << (what == "divide" ? "ratio" : "wrote ");
        if (what == "divide") std::cout << Divide(10, zero);
        WriteThrough(nowhere);
    }
    if (what == "share") {
        std::cout << "share " << Share(10, std::atoi(std::getenv("PROBE_COUNT") ? std::getenv("PROBE_COUNT") : "0"));
    }
    if (what == "index-past-end") {
        // v[3] of a vector of 3, as the standard library's checks catch it.
        std::vector<int> v(3);
        const std::size_t at = v.size() + zero;
        std::cout << "total ";
        std::cout << v[at] << std::endl;
    }
    if (what == "abort") {
        std::cout << "aborting" << std::endl;
        std::abort();
    }
    if (what == "exit-graphics") {
        InitGraphics();
        std::cout << "drawn\n";
        ExitGraphics();
    }
    if (what == "wait") {
        std::cout << "waiting" << std::endl;
        pause();
        std::cout << "woke" << std::endl;
        return 0;
    }
    if (what == "text-on-thread") {
        // Graphics started here, the first text drawn on a thread of the program's own.
        InitGraphics();
        std::thread drawer([] {
            MovePen(1, 1);
            DrawTextString("from a thread");
        });
        drawer.join();
        return 0;
    }
    if (what == "drawing-at-exit") {
        // Two threads still drawing lines and text when Main returns (one alone is more often
        // than not between two calls then). The first text is drawn here, so that only their
        // drawing is left to race the end of the program. They take turns, as a program must:
        // the pen is one, and the library's calls are the program's, made one at a time.
        InitGraphics();
        MovePen(1, 1);
        DrawTextString("main");
        static std::atomic<long> drawn{0};
        static std::mutex turn;
        for (int t = 0; t < 2; t++) {
            std::thread([] {
                for (long i = 0;; i++) {
                    std::lock_guard hold(turn);
                    MovePen(0.5 + double(i % 50) / 10, 0.5);
                    DrawLine(0.5, 2);
                    DrawTextString("still drawing");
                    drawn++;
                }
            }).detach();
        }
        while (drawn < 20) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return 0;
    }
    if (what == "virtual-screen") {
        // The screen in both systems, then a window half as wide as the screen.
        std::cout << "screen " << GetFullScreenWidth() << " " << GetFullScreenHeight() << "\n";
        std::cout << "resolution " << GetXResolution() << " " << GetYResolution() << "\n";
        SetCoordinateSystem("screen");
        std::cout << "pixels " << GetFullScreenWidth() << " " << GetFullScreenHeight() << "\n";
        SetCoordinateSystem("cartesian");
        SetWindowSize(GetFullScreenWidth() / 2, 3);
        InitGraphics();
        std::cout << "window " << GetWindowWidth() << " " << GetWindowHeight() << "\n";
        return 0;
    }
    if (what == "label-picture") {
        // Pictures/label.svg beside the program, drawn an inch in from the bottom-left corner.
        InitGraphics();
        MovePen(1, 1);
        DrawNamedPicture("label.svg");
        return 0;
    }
    std::cout << "unknown probe " << what << std::endl;
    return 0;
}
