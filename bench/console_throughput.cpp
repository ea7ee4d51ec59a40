// SPDX-License-Identifier: Zlib
// Console throughput: a thread writes short numbered lines through std::cout while the main
// thread's event loop shows them in the real console window. Reports how long until the last
// line is in the view (which keeps only the last lines of a long run, VANTRY_SCROLLBACK), the
// event loop's timer lateness (p50, p99, max) meanwhile, and the peak resident memory against
// the size of the text. With "colors", each line's number is in one of the 8 colors, between its
// escape sequence and the reset, as a program that colors its output writes it.
// usage: console_throughput [LINES [colors]]
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>
#include <unistd.h>
#include <vector>

#include "bench/peak_memory.h"
#include "console/connect_console.h"
#include "console/console_text_view.h"
#include "console/framework/framework_app.h"

using namespace vantry;
using namespace vantry::console;

namespace {

class Flood : public fw::ApplicationDelegate {
public:
    Flood(long lines, bool colors) : lines(lines), colors(colors) {}
    void applicationDidFinishLaunching() override {
        std::thread([n = lines, colors = colors] {
            for (long i = 1; i <= n; i++) {
                if (colors) {
                    std::cout << "\033[3" << i % 8 << 'm' << i << "\033[0m\n";
                } else {
                    std::cout << i << '\n';
                }
            }
            std::cout.flush();
        }).detach();
    }
    long lines;
    bool colors;
};

}  // namespace

int main(int argc, char **argv) {
    long lines = argc > 1 ? std::atol(argv[1]) : 2000000;
    const bool colors = argc > 2 && std::string_view(argv[2]) == "colors";
    long expected = 0;
    for (long i = 1; i <= lines; i++) expected += long(std::to_string(i).size()) + 1;
    FILE *report = fdopen(dup(1), "w");  // Descriptor 1 is about to become the console's pipe.

    fw::CreateApplication(argc, argv);
    Flood flood(lines, colors);
    fw::SetDelegate(&flood);
    gConsoleView = ConsoleTextView::createConsoleInWindow();
    ConnectConsoleToStdio(gConsoleView, nullptr);

    QElapsedTimer clock;
    clock.start();
    std::vector<double> lateness;  // ms past due of a 10 ms repeating timer
    qint64 lastTick = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        qint64 now = clock.nsecsElapsed();
        if (lastTick) lateness.push_back(std::max(0.0, (now - lastTick) / 1e6 - 10.0));
        lastTick = now;
    });
    ticker.start(10);

    // Done once the view ends with the last line: it may have dropped the first ones by then.
    const std::string last = std::to_string(lines) + "\n";
    const std::u16string lastShown(last.begin(), last.end());
    const auto lastLineShown = [&] {
        const long length = gConsoleView->length();
        const long size = long(lastShown.size());
        return length >= size && gConsoleView->substring({length - size, size}) == lastShown;
    };
    QTimer done;
    QObject::connect(&done, &QTimer::timeout, [&] {
        if (!lastLineShown()) return;
        double seconds = clock.nsecsElapsed() / 1e9;
        std::sort(lateness.begin(), lateness.end());
        auto pct = [&](double p) { return lateness.empty() ? 0.0 : lateness[size_t(p * (lateness.size() - 1))]; };
        long peak = PeakResidentKilobytes();
        const long shown = gConsoleView->length();
        std::fprintf(report,
                     "lines: %ld, bytes: %ld (the view keeps %ld of them)\nall shown after: %.2f s (%.0f lines/s, %.1f MB/s)\n"
                     "event-loop lateness: p50 %.1f ms, p99 %.1f ms, max %.1f ms (%zu ticks)\n"
                     "peak resident: %.1f MB = %.1fx the text\n",
                     lines, expected, std::min(shown, expected), seconds, lines / seconds, expected / seconds / 1e6,
                     pct(0.5), pct(0.99), lateness.empty() ? 0.0 : lateness.back(), lateness.size(), peak / 1024.0,
                     peak * 1024.0 / double(expected));
        std::fflush(report);
        _exit(0);
    });
    done.start(20);
    fw::Run();
}
