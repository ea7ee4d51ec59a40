// SPDX-License-Identifier: Zlib
// A long line in the console: a thread writes one line of LENGTH characters without spaces
// through std::cout while the main thread's event loop shows it in the real console window.
// Reports how long until it is in the view and painted, then the echo of typed keys with it on
// screen: each key from its event until the view has painted it (median and max of 30).
// usage: console_long_line [LENGTH] [ended|open]   (open: the keys go on the long line itself)
#include <QElapsedTimer>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "console/connect_console.h"
#include "console/console_text_view.h"
#include "console/framework/framework_app.h"
#include "console/framework/qt/qt_text_view.h"

using namespace vantry;
using namespace vantry::console;

namespace {

class Writer : public fw::ApplicationDelegate {
public:
    Writer(long length, bool ended) : length(length), ended(ended) {}
    void applicationDidFinishLaunching() override {
        std::thread([this] {
            std::cout << std::string(std::size_t(length), 'x') << (ended ? "\n" : "") << std::flush;
        }).detach();
    }
    long length;
    bool ended;
};

}  // namespace

int main(int argc, char **argv) {
    const long length = argc > 1 ? std::atol(argv[1]) : 1000000;
    const bool ended = !(argc > 2 && std::string(argv[2]) == "open");
    FILE *report = fdopen(dup(1), "w");  // Descriptor 1 is about to become the console's pipe.

    fw::CreateApplication(argc, argv);
    Writer writer(length, ended);
    fw::SetDelegate(&writer);
    gConsoleView = ConsoleTextView::createConsoleInWindow();
    ConnectConsoleToStdio(gConsoleView, nullptr);
    gConsoleView->window()->makeKeyAndOrderFront();
    QWidget *viewport = gConsoleView->native()->viewport();

    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (gConsoleView->length() < length + (ended ? 1 : 0)) return;
        poll.stop();
        viewport->repaint();
        const double shown = clock.nsecsElapsed() / 1e6;

        std::vector<double> echoes;
        for (int i = 0; i < 30; ++i) {
            QElapsedTimer key;
            key.start();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            QCoreApplication::sendEvent(gConsoleView->native(), &press);
            viewport->repaint();
            echoes.push_back(key.nsecsElapsed() / 1e6);
        }
        std::sort(echoes.begin(), echoes.end());
        std::fprintf(report, "line of %ld characters (%s): shown after %.0f ms; key echo median %.1f ms, max %.1f ms\n",
                     length, ended ? "ended" : "open", shown, echoes[echoes.size() / 2], echoes.back());
        std::fflush(report);
        _exit(0);
    });
    poll.start(5);
    fw::Run();
}
