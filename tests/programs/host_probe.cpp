// A student program for the host tests: what it does is chosen by the PROBE variable.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>
#include <vantry.h>

int Main() {
    const char *probe = std::getenv("PROBE");
    std::string what = probe ? probe : "";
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
        throw std::runtime_error("not reported");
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
    if (what == "exit3") {
        std::cout << "leaving\n";
        std::exit(3);
    }
    if (what == "segv") {
        std::cout << "crashing" << std::endl;
        std::raise(SIGSEGV);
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
        // drawing is left to race the end of the program.
        InitGraphics();
        MovePen(1, 1);
        DrawTextString("main");
        static std::atomic<long> drawn{0};
        for (int t = 0; t < 2; t++) {
            std::thread([] {
                for (long i = 0;; i++) {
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
