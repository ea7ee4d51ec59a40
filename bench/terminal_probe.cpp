// SPDX-License-Identifier: Zlib
// The screen side of console_vs_terminal.sh: starts a program on the X display (the console app,
// or a terminal emulator running a program) and watches what reaches the screen, through the X
// server's damage reports and its pixels, the same way whatever the program is.
//   terminal_probe shown DONE-FILE COMMAND...
//     From the start until the last paint on the screen once DONE-FILE exists and nothing has
//     been painted for half a second; then the started process's peak resident kilobytes.
//     Prints "shown SECONDS peak KB". PROBE_SMAPS=FILE keeps the process's /proc/PID/smaps then.
//     PROBE_DEBUG=1 lists every damaged rectangle on standard error, with its time.
//   terminal_probe typed PRESSES COMMAND...
//     Waits for the program's window, gives it the keyboard, and presses PRESSES keys (x and o
//     by turns) while its output runs on: each from the press until the character shows, as new
//     ink to the right of the changing output. Prints "typed MS MS ...".
// PROBE_SCREENSHOT=FILE.png keeps the screen as it was at the end.
// The started process and its children are killed at the end. Needs Xlib, DAMAGE and XTEST.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// A damaged rectangle this small is a text cursor blinking, not text being drawn.
constexpr int kCursorWidth = 16, kCursorHeight = 32;
constexpr double kQuiet = 0.5;     // seconds without a paint that end a run
constexpr double kTimeout = 120;   // seconds before a run is given up

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

[[noreturn]] void Fail(const char *what) {
    std::fprintf(stderr, "terminal_probe: %s\n", what);
    std::exit(1);
}

// In a process group of its own, so that the terminal's child goes with it.
pid_t Launch(char **argv) {
    const pid_t pid = fork();
    if (pid < 0) Fail("cannot fork");
    if (pid == 0) {
        setpgid(0, 0);
        execvp(argv[0], argv);
        std::perror(argv[0]);
        _exit(127);
    }
    setpgid(pid, pid);
    return pid;
}

void Stop(pid_t pid) {
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

long PeakResidentKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return -1;
}

// What is on the screen at the end, to check by eye (ImageMagick's import), if asked for.
void Screenshot() {
    if (const char *file = std::getenv("PROBE_SCREENSHOT")) {
        const std::string take = std::string("import -window root '") + file + "'";
        if (std::system(take.c_str()) != 0) std::fprintf(stderr, "terminal_probe: no screenshot\n");
    }
}

bool Exists(const char *file) { return access(file, F_OK) == 0; }

int Shown(Display *display, const char *doneFile, char **command) {
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) Fail("the X server has no DAMAGE extension");
    unlink(doneFile);
    // On the root window, every paint of every window is reported.
    XDamageCreate(display, DefaultRootWindow(display), XDamageReportRawRectangles);
    XSync(display, False);

    const double start = Now();
    const pid_t pid = Launch(command);
    double lastPaint = start, doneSeen = 0;
    for (;;) {
        pollfd wait{ConnectionNumber(display), POLLIN, 0};
        poll(&wait, 1, 5);
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != damageEvent + XDamageNotify) continue;
            const auto &damage = reinterpret_cast<const XDamageNotifyEvent &>(event);
            if (damage.area.width > kCursorWidth || damage.area.height > kCursorHeight) lastPaint = Now();
            if (std::getenv("PROBE_DEBUG")) {
                std::fprintf(stderr, "%.3f %dx%d+%d+%d\n", Now() - start, damage.area.width, damage.area.height,
                             damage.area.x, damage.area.y);
            }
        }
        const double now = Now();
        if (!doneSeen && Exists(doneFile)) doneSeen = now;
        if (doneSeen && now - std::max(lastPaint, doneSeen) > kQuiet) break;
        if (now - start > kTimeout) {
            Stop(pid);
            Fail("the program did not finish in time");
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid) Fail("the program ended before its window was done");
    }
    const long peak = PeakResidentKilobytes(pid);
    if (const char *file = std::getenv("PROBE_SMAPS")) {
        // Where the memory is at the end, mapping by mapping, for a closer look.
        std::ofstream(file) << std::ifstream("/proc/" + std::to_string(pid) + "/smaps").rdbuf();
    }
    Screenshot();
    Stop(pid);
    std::printf("shown %.3f peak %ld\n", lastPaint - start, peak);
    return 0;
}

// A window's pixels in a rectangle, one "ink" flag each: far from the background's white.
struct Frame {
    int width = 0, height = 0;
    std::vector<char> ink;
};

bool Capture(Display *display, Window window, int x, int y, int width, int height, Frame &frame) {
    XImage *image = XGetImage(display, window, x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image) return false;
    frame.width = width;
    frame.height = height;
    frame.ink.assign(std::size_t(width) * std::size_t(height), 0);
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            const unsigned long pixel = XGetPixel(image, col, row);
            const int r = int((pixel >> 16) & 0xff), g = int((pixel >> 8) & 0xff), b = int(pixel & 0xff);
            frame.ink[std::size_t(row) * std::size_t(width) + std::size_t(col)] = (765 - r - g - b) > 240;
        }
    }
    XDestroyImage(image);
    return true;
}

void Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

Window MappedWindow(Display *display, pid_t pid) {
    const double start = Now();
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != MapNotify) continue;
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, event.xmap.window, &attributes) && attributes.width >= 100 &&
                attributes.height >= 100) {
                return event.xmap.window;
            }
        }
        if (Now() - start > 20) {
            Stop(pid);
            Fail("no window was shown");
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid) Fail("the program ended before it showed a window");
        Sleep(0.005);
    }
}

int Typed(Display *display, int presses, char **command) {
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) Fail("the X server has no XTEST extension");
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    const pid_t pid = Launch(command);
    const Window window = MappedWindow(display, pid);
    Sleep(1.0);  // The output is under way, and the window has settled.
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
    Sleep(0.5);

    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    const int width = attributes.width, height = attributes.height;
    // The rows where output changes, and how far right it reaches (a blinking cursor with it).
    std::vector<Frame> frames(60);
    for (Frame &frame : frames) {
        if (!Capture(display, window, 0, 0, width, height, frame)) Fail("cannot read the window's pixels");
        Sleep(0.02);
    }
    int top = height, bottom = -1, right = -1;
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            const std::size_t at = std::size_t(row) * std::size_t(width) + std::size_t(col);
            const bool changes = std::any_of(frames.begin(), frames.end(), [&](const Frame &f) {
                return f.ink[at] != frames[0].ink[at];
            });
            if (!changes) continue;
            top = std::min(top, row);
            bottom = std::max(bottom, row);
            right = std::max(right, col);
        }
    }
    if (bottom < 0) {
        Stop(pid);
        Fail("no output was seen changing in the window");
    }
    const int y = std::max(0, top - 3), rows = std::min(height, bottom + 4) - y;

    std::vector<double> latencies;
    const KeyCode keys[2] = {XKeysymToKeycode(display, XK_x), XKeysymToKeycode(display, XK_o)};
    for (int press = 0; press < presses; ++press) {
        // What the band has shown lately, the characters typed before included.
        std::vector<char> seen(std::size_t(width) * std::size_t(rows), 0);
        Frame frame;
        for (int i = 0; i < 100; ++i) {
            Capture(display, window, 0, y, width, rows, frame);
            for (std::size_t at = 0; at < seen.size(); ++at) seen[at] |= frame.ink[at];
            Sleep(0.01);
        }
        const KeyCode key = keys[press % 2];
        const double pressed = Now();
        XTestFakeKeyEvent(display, key, True, CurrentTime);
        XTestFakeKeyEvent(display, key, False, CurrentTime);
        XFlush(display);
        double shown = 0;
        while (!shown && Now() - pressed < 3) {
            Capture(display, window, 0, y, width, rows, frame);
            int fresh = 0;
            for (int row = 0; row < rows; ++row) {
                for (int col = right + 1; col < width; ++col) {
                    const std::size_t at = std::size_t(row) * std::size_t(width) + std::size_t(col);
                    fresh += frame.ink[at] && !seen[at];
                }
            }
            if (fresh >= 3) shown = Now();
            else Sleep(0.0002);
        }
        if (shown) latencies.push_back((shown - pressed) * 1e3);
        else std::fprintf(stderr, "terminal_probe: press %d never showed\n", press + 1);
    }
    Screenshot();
    Stop(pid);
    std::printf("typed");
    for (double ms : latencies) std::printf(" %.1f", ms);
    std::printf("\n");
    return latencies.empty() ? 1 : 0;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 4 || (std::strcmp(argv[1], "shown") != 0 && std::strcmp(argv[1], "typed") != 0)) {
        std::fprintf(stderr, "usage: terminal_probe shown DONE-FILE COMMAND...\n"
                             "       terminal_probe typed PRESSES COMMAND...\n");
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) Fail("cannot open the display");
    if (std::strcmp(argv[1], "shown") == 0) return Shown(display, argv[2], argv + 3);
    return Typed(display, std::atoi(argv[2]), argv + 3);
}
