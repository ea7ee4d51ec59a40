// SPDX-License-Identifier: Zlib
// A graded program's two costs: an animation of FRAMES frames, a small change and Pause(0.02)
// each, and the student thread's time in each UpdateDisplay after a small change. Prints the
// per-call times of UpdateDisplay (median and 90th percentile, microseconds) on standard error.
// BENCH_FRAMES sets the number of frames (default 250); BENCH_PAUSE=0 replaces each Pause with
// UpdateDisplay alone.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <vantry.h>

int Main() {
    const char *frames = std::getenv("BENCH_FRAMES");
    const char *pause = std::getenv("BENCH_PAUSE");
    const int n = frames ? std::atoi(frames) : 250;
    const bool pausing = !pause || std::string(pause) != "0";
    InitGraphics();
    std::vector<double> micros;
    micros.reserve(n);
    for (int i = 0; i < n; ++i) {
        SetEraseMode(true);
        MovePen(0, 2);
        DrawLine(7, 0);
        SetEraseMode(false);
        MovePen(7.0 * i / n, 0);
        DrawLine(0, 4);
        if (pausing) {
            Pause(0.02);
        } else {
            const auto t0 = std::chrono::steady_clock::now();
            UpdateDisplay();
            micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        }
    }
    if (!micros.empty()) {
        std::sort(micros.begin(), micros.end());
        std::fprintf(stderr, "update_display_us median %.1f p90 %.1f\n", micros[micros.size() / 2], micros[micros.size() * 9 / 10]);
    }
    return 0;
}
