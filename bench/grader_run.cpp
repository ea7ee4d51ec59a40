// SPDX-License-Identifier: Zlib
// A graded program's two costs: an animation of FRAMES frames, a small change and Pause(0.02)
// each, and the student thread's time in each UpdateDisplay after a small change. Prints the
// per-call times of UpdateDisplay (median and 90th percentile, microseconds) on standard error,
// and into the file BENCH_OUT names where it is set (in a window, standard error is the console).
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
        const double median = micros[micros.size() / 2], p90 = micros[micros.size() * 9 / 10];
        std::fprintf(stderr, "update_display_us median %.3f p90 %.3f\n", median, p90);
        if (const char *out = std::getenv("BENCH_OUT")) {
            if (std::FILE *file = std::fopen(out, "w")) {
                std::fprintf(file, "update_display_us median %.3f p90 %.3f\n", median, p90);
                std::fclose(file);
            }
        }
    }
    return 0;
}
