// SPDX-License-Identifier: Zlib
// Error lines in the console: a thread writes numbered lines through std::cerr, each three
// writes (`std::cerr << "value " << i << std::endl`), while the main thread's event loop shows
// them in the real console window. Prints the seconds until every byte is in the view.
// usage: console_errors [LINES]   (see time_console_errors.sh for a side-by-side run)
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <unistd.h>

#include "console/connect_console.h"
#include "console/console_text_view.h"
#include "console/framework/framework_app.h"

using namespace vantry;
using namespace vantry::console;

namespace {

class ErrorLines : public fw::ApplicationDelegate {
public:
    explicit ErrorLines(long lines) : lines(lines) {}
    void applicationDidFinishLaunching() override {
        std::thread([n = lines] {
            for (long i = 1; i <= n; i++) std::cerr << "value " << i << std::endl;
        }).detach();
    }
    long lines;
};

}  // namespace

int main(int argc, char **argv) {
    const long lines = argc > 1 ? std::atol(argv[1]) : 1000;
    long expected = 0;
    for (long i = 1; i <= lines; i++) expected += long(std::string("value ").size() + std::to_string(i).size()) + 1;
    FILE *report = fdopen(dup(1), "w");  // Descriptor 1 is about to become the console's pipe.

    fw::CreateApplication(argc, argv);
    ErrorLines writer(lines);
    fw::SetDelegate(&writer);
    gConsoleView = ConsoleTextView::createConsoleInWindow();
    ConnectConsoleToStdio(gConsoleView, nullptr);

    QElapsedTimer clock;
    clock.start();
    QTimer done;
    QObject::connect(&done, &QTimer::timeout, [&] {
        if (gConsoleView->length() < expected) return;
        std::fprintf(report, "%.4f\n", clock.nsecsElapsed() / 1e9);
        std::fflush(report);
        _exit(gConsoleView->length() == expected ? 0 : 1);
    });
    done.start(5);
    fw::Run();
}
