// SPDX-License-Identifier: Zlib
// A student program for the graphics tests: what it does is chosen by the PROBE variable, and
// what it finds is written, one line at a time, to the file named by PROBE_OUT.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vantry.h>

namespace {

void Report(const std::string &line) {
    const char *path = std::getenv("PROBE_OUT");
    if (!path) return;
    if (std::FILE *out = std::fopen(path, "a")) {
        std::fprintf(out, "%s\n", line.c_str());
        std::fclose(out);
    }
}

std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", v);
    return text;
}

// The pointer in both systems and the button, as one line.
std::string Sample() {
    SetCoordinateSystem("cartesian");
    std::string line = Number(GetMouseX()) + " " + Number(GetMouseY());
    SetCoordinateSystem("screen");
    for (double value : {GetMouseX(), GetMouseY()}) line.append(" ").append(Number(value));
    SetCoordinateSystem("cartesian");
    return line + " " + (MouseButtonIsDown() ? "down" : "up");
}

double MillisecondsOf(double seconds) {
    const auto start = std::chrono::steady_clock::now();
    Pause(seconds);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int Main() {
    const char *probe = std::getenv("PROBE");
    const std::string what = probe ? probe : "";
    if (const char *system = std::getenv("PROBE_SYSTEM")) SetCoordinateSystem(system);
    if (const char *size = std::getenv("PROBE_SIZE")) {
        double width = 0, height = 0;
        if (std::sscanf(size, "%lfx%lf", &width, &height) == 2) SetWindowSize(width, height);
    }
    // A program that only draws ("alone") writes nothing to its console.
    const bool alone = what.rfind("alone", 0) == 0;
    if (!alone) std::cout << "probe " << what << std::endl;
    if (what == "window-busy") {
        // One long line: the console's main thread is still taking it in while the windows
        // are placed.
        const char *length = std::getenv("PROBE_LINE_LENGTH");
        std::cout << std::string(length ? std::strtoul(length, nullptr, 10) : 300000, 'x') << std::endl;
    }
    if (what == "random") {
        // Numbers with no graphics, one line of them.
        std::string line;
        for (int i = 0; i < 5; ++i) line += IntegerToString(RandomInteger(1, 1000000)) + " ";
        char real[32];
        std::snprintf(real, sizeof real, "%.17g", RandomReal(0, 1));
        Report(line + real + (RandomChance(0.5) ? " yes" : " no"));
        return 0;
    }
    const double startTime = GetElapsedTime();
    SetWindowTitle("Probe Window");
    InitGraphics();
    if (what == "window-busy") {
        // Right away, before the main thread has placed the console.
        SetCoordinateSystem("screen");
        Report("ready " + Number(GetYResolution()));
        Pause(600);
    } else if (what == "size") {
        Report(Number(GetWindowWidth()) + " " + Number(GetWindowHeight()) + " " + Number(GetXResolution()));
    } else if (what == "window") {
        Report("ready " + Number(GetYResolution()));
        Pause(600);
    } else if (what == "clicks") {
        Report("waiting");
        WaitForMouseDown();
        Report("down");
        WaitForMouseUp();
        Report("up");
        Pause(600);
    } else if (what == "quick-clicks") {
        // The two-click line, as the reference's programs take clicks: each click's position
        // once it is over, a line for each two.
        Report("waiting");
        for (int click = 1; click <= 12; ++click) {
            WaitForMouseDown();
            WaitForMouseUp();
            const double x = GetMouseX(), y = GetMouseY();
            if (click % 2 == 1) {
                MovePen(x, y);
            } else {
                DrawLine(x - GetCurrentX(), y - GetCurrentY());
            }
            Report("click " + std::to_string(click) + " at " + Number(x) + " " + Number(y));
        }
        Pause(600);
    } else if (what == "pointer") {
        // Each press in the window takes one sample half a second later, wherever the pointer is then.
        for (;;) {
            Report("waiting");
            WaitForMouseDown();
            Pause(0.5);
            Report(Sample());
        }
    } else if (what == "pauses") {
        Report(Number(MillisecondsOf(1.5)) + " " + Number(MillisecondsOf(0)) + " " + Number(MillisecondsOf(0.0004)));
    } else if (what == "elapsed") {
        // The time since the start before the window, and after it and a pause.
        Pause(0.3);
        Report(Number(startTime) + " " + Number(GetElapsedTime()));
    } else if (what == "exit") {
        Report("exiting");
        ExitGraphics();
        Report("still running");
    } else if (what == "drawing") {
        Report("drawing");
        for (;;) {
            InitGraphics();  // Erases the window inside a drawing bracket.
            UpdateDisplay();
            GetMouseX();
            SetPenColor("Red");
        }
    } else if (what == "waiting") {
        Report("waiting");
        WaitForMouseDown();
    } else if (what == "alone-drawing") {
        Report("drawing");
        for (;;) {
            DrawLine(0.1, 0.1);
            Pause(0.05);
        }
    } else if (what == "alone-busy") {
        // Lines, arcs and text as fast as they go, without a pause.
        Report("drawing");
        for (int i = 0;; ++i) {
            MovePen(0.5 + (i % 100) / 50.0, 1);
            DrawLine(0.5, 0.5);
            DrawArc(0.3, 0, 180);
            DrawTextString("Hello");
            UpdateDisplay();
        }
    } else if (what == "alone-pause") {
        Report("waiting");
        Pause(600);
    } else if (what == "alone-mouse") {
        Report("waiting");
        WaitForMouseDown();
    } else if (what == "typed") {
        // Answers typed in the graphics window reach cin.
        Report("waiting");
        std::string line;
        std::getline(std::cin, line);
        Report("got " + line);
    } else if (what == "big") {
        Report("ready");
        Pause(600);
    } else if (what == "read-keys") {
        // Each key WaitForKey gives, up to Return; then a line from cin, which no key typed in
        // the graphics window since the first call may have reached.
        KeyIsDown("Escape");
        Report("reading keys");
        for (std::string name; name != "Return";) {
            name = WaitForKey();
            Report("key " + name);
        }
        std::string line;
        std::getline(std::cin, line);
        Report("got " + line);
    } else if (what == "poll-keys") {
        // Each change of a few keys as KeyIsDown reads them.
        const std::string keys[] = {"Left", "a", "Shift", "!"};
        bool was[4] = {};
        KeyIsDown("LEFT");
        Report("polling");
        for (;;) {
            for (int k = 0; k < 4; ++k) {
                if (const bool down = KeyIsDown(keys[k]); down != was[k]) {
                    Report(keys[k] + (down ? " down" : " up"));
                    was[k] = down;
                }
            }
            Pause(0.01);
        }
    } else if (what == "button") {
        // Each change of the button as MouseButtonIsDown reads it.
        bool was = false;
        Report("up");
        for (;;) {
            if (const bool down = MouseButtonIsDown(); down != was) {
                Report(down ? "down" : "up");
                was = down;
            }
            Pause(0.02);
        }
    }
    return 0;
}
