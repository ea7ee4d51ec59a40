// SPDX-License-Identifier: Zlib
// A student program for the grader tests: what it does is chosen by the PROBE variable, with a
// number in PROBE_ARG where it takes one.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <string>
#include <vector>
#include <vantry.h>

namespace {

std::string Arg(const char *fallback) {
    const char *arg = std::getenv("PROBE_ARG");
    return arg ? arg : fallback;
}

void Report(const char *what) {
    std::cout << what << " at " << std::fixed << std::setprecision(2) << GetMouseX() << "," << GetMouseY()
              << (MouseButtonIsDown() ? " down" : " up") << std::endl;
}

// Every key name that a polling program looks at: the named keys, the letters and digits, and
// a few other characters.
std::vector<std::string> KeysToPoll() {
    std::vector<std::string> keys = {"Space", "Return", "Escape", "Tab", "Backspace", "Delete", "Left", "Right",
                                     "Up", "Down", "Home", "End", "PageUp", "PageDown", "Shift", "Control", "Alt",
                                     "#", "?", "+"};
    for (int f = 1; f <= 12; ++f) keys.push_back(std::string(1, 'F').append(std::to_string(f)));
    for (char c = 'a'; c <= 'z'; ++c) keys.push_back(std::string(1, c));
    for (char c = '0'; c <= '9'; ++c) keys.push_back(std::string(1, c));
    return keys;
}

// A line shown (a frame written), then a second line drawn after it.
void DrawFrameThenMore() {
    InitGraphics();
    MovePen(1, 1);
    DrawLine(2, 2);
    UpdateDisplay();
    MovePen(1, 2);
    DrawLine(2, 0);
}

}  // namespace

int Main() {
    const char *probe = std::getenv("PROBE");
    const std::string what = probe ? probe : "";
    if (what == "clicks") {
        // Each click draws a line from the last one; the pointer is read between the waits.
        InitGraphics();
        for (int i = 1;; ++i) {
            WaitForMouseDown();
            Report("press");
            if (i == 1) MovePen(GetMouseX(), GetMouseY());
            DrawLine(GetMouseX() - GetCurrentX(), GetMouseY() - GetCurrentY());
            UpdateDisplay();
            WaitForMouseUp();
            Report("release");
        }
    }
    if (what == "click-waiting" || what == "click-polling") {
        // PROBE_ARG clicks, each where the button went down: taken by the waiting calls, or
        // seen by polling the button a hundred times a second.
        InitGraphics();
        for (int i = std::stoi(Arg("1")); i > 0; --i) {
            if (what == "click-waiting") WaitForMouseDown();
            else while (!MouseButtonIsDown()) Pause(0.01);
            Report("click");
            if (what == "click-waiting") WaitForMouseUp();
            else while (MouseButtonIsDown()) Pause(0.01);
        }
        return 0;
    }
    if (what == "keys-waiting" || what == "keys-polling") {
        // PROBE_ARG key presses: taken by WaitForKey, or seen going down by polling every key
        // a hundred times a second. The program's clock says when.
        InitGraphics();
        const std::vector<std::string> keys = KeysToPoll();
        std::vector<bool> down(keys.size());
        for (int i = std::stoi(Arg("1")); i > 0; --i) {
            std::string name;
            if (what == "keys-waiting") name = WaitForKey();
            while (name.empty()) {
                for (std::size_t k = 0; k < keys.size() && name.empty(); ++k) {
                    const bool now = KeyIsDown(keys[k]);
                    if (now && !down[k]) name = keys[k];
                    down[k] = now;
                }
                if (name.empty()) Pause(0.01);
            }
            std::cout << "key " << name << std::endl;
        }
        return 0;
    }
    if (what == "key-down") {
        InitGraphics();
        const bool down = KeyIsDown(Arg("a"));
        std::cout << Arg("a") << (down ? " down" : " up") << std::endl;
        return 0;
    }
    if (what == "key-first") {
        // WaitForKey as the first graphics call.
        std::cout << WaitForKey() << std::endl;
        return 0;
    }
    if (what == "drag") {
        // Follows the pointer while the button is down, a reading every tenth of a second.
        InitGraphics();
        WaitForMouseDown();
        while (MouseButtonIsDown()) {
            Report("drag");
            Pause(0.1);
        }
        Report("done");
        return 0;
    }
    if (what == "pause-then-read" || what == "sound-then-read") {
        // How far the program's clock went: the script presses at a known time.
        InitGraphics();
        if (what == "pause-then-read") Pause(std::stod(Arg("1")));
        else PlayNamedSound(Arg("tone.wav"));
        Report("after");
        return 0;
    }
    if (what == "picture") {
        InitGraphics();
        MovePen(1, 1);
        DrawNamedPicture(Arg("picture.png"));
        std::cout << "drawn" << std::endl;
        return 0;
    }
    if (what == "long-pause") {
        InitGraphics();
        Pause(std::stod(Arg("1000")));
        std::cout << "after the pause" << std::endl;
        return 0;
    }
    if (what == "animate") {
        // A line sweeping across the window, a frame every 20 ms.
        InitGraphics();
        const int frames = std::stoi(Arg("250"));
        for (int i = 0; i < frames; ++i) {
            SetEraseMode(true);
            MovePen(0, 2);
            DrawLine(7, 0);
            SetEraseMode(false);
            MovePen(7.0 * i / frames, 0);
            DrawLine(0, 4);
            Pause(0.02);
        }
        std::cout << frames << " frames" << std::endl;
        return 0;
    }
    if (what == "draw-forever") {
        InitGraphics();
        for (int i = 0;; ++i) {
            SetPenColor(i % 2 ? "Red" : "Blue");
            StartFilledRegion(1);
            MovePen(0.5 + (i % 50) * 0.1, 0.5);
            DrawLine(1, 0);
            DrawLine(0, 1);
            DrawLine(-1, 0);
            DrawLine(0, -1);
            EndFilledRegion();
            UpdateDisplay();
        }
    }
    if (what == "exit-drawn") {
        // Drawn but never shown before exit: the end still writes it.
        InitGraphics();
        MovePen(1, 1);
        DrawLine(2, 2);
        std::exit(4);
    }
    if (what == "exit-after-frame") {
        // Shown, a frame written, then exit(n): the end writes the last picture too.
        DrawFrameThenMore();
        std::exit(3);
    }
    if (what == "frame-then-wait") {
        // The same drawing, all of it shown, then a wait for a time limit.
        DrawFrameThenMore();
        UpdateDisplay();
        std::cout << "drawn" << std::endl;
        Pause(1000);
        return 0;
    }
    if (what == "crash-after-frame") {
        InitGraphics();
        MovePen(1, 1);
        DrawLine(2, 2);
        UpdateDisplay();
        std::raise(SIGSEGV);
    }
    if (what == "random") {
        // Numbers with no graphics: the run's own, or those of the seed PROBE_ARG gives.
        if (std::getenv("PROBE_ARG")) SetRandomSeed(std::stoi(Arg("0")));
        for (int i = 0; i < 5; ++i) std::cout << RandomInteger(1, 1000000) << " ";
        std::cout << std::setprecision(17) << RandomReal(0, 1) << " " << (RandomChance(0.5) ? "yes" : "no") << std::endl;
        return 0;
    }
    if (what == "random-error") {
        std::cout << "before" << std::endl;
        if (Arg("") == "integer") RandomInteger(5, 1);
        if (Arg("") == "real") RandomReal(1, 0.5);
        if (Arg("") == "chance") RandomChance(1.5);
        std::cout << "after" << std::endl;
        return 0;
    }
    if (what == "elapsed") {
        // The time before graphics, after a pause, and after a loop that waits for half a
        // second to pass without pausing: how many readings that took.
        const double start = GetElapsedTime();
        InitGraphics();
        Pause(0.25);
        const double paused = GetElapsedTime();
        long readings = 0;
        double now;
        do {
            now = GetElapsedTime();
            ++readings;
        } while (now < paused + 0.5);
        std::cout << std::fixed << std::setprecision(6) << start << " " << paused << " " << now << " " << readings
                  << std::endl;
        return 0;
    }
    if (what == "reopen") {
        // Standard input taken from a file, as a program that reads its data file does.
        if (!std::freopen(Arg("data.txt").c_str(), "r", stdin)) return 3;
        std::string line;
        std::getline(std::cin, line);
        std::cout << "read [" << line << "]" << std::endl;
        return 0;
    }
    if (what == "ask" || what == "ask-fast") {
        if (what == "ask-fast") {
            std::ios::sync_with_stdio(false);
            std::cin.tie(nullptr);
        }
        int total = 0;
        for (int n; std::cout << "Number? " << std::flush, std::cin >> n;) total += n;
        std::cout << "total " << total << std::endl;
        char line[64];
        std::cout << "Name? " << std::flush;
        if (std::fgets(line, sizeof line, stdin)) std::cout << "C read " << line;
        return 0;
    }
    std::cerr << "unknown PROBE " << what << std::endl;
    return 2;
}
