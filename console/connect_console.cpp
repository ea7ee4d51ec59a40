// SPDX-License-Identifier: Zlib
// ConnectConsoleToStdio: the stream bridge's pipes handed to the one console view.
// May use: common/, errors/, strings/ and the framework (console/framework/); never graphics/ or sound/.
#include "console/connect_console.h"

#include <utility>

#include "console/console_text_view.h"
#include "console/framework/framework_app.h"
#include "console/framework/framework_ui.h"
#include "console/stream_bridge.h"

namespace vantry::console {

void ConnectConsoleToStdio(ConsoleTextView *view, std::function<void()> beforeRead) {
    ConsoleEnds ends = ConnectStandardStreams([view, beforeRead = std::move(beforeRead)] {
        // The program stops to read: part of a character it wrote last will get no rest.
        fw::PerformOnMainThread([view] { view->showHeldOutput(); });
        RaiseConsoleWindow();
        if (beforeRead) beforeRead();
    });
    // The bridge hears of every send and every read the view makes on the pipes.
    fw::ObserveDescriptor(ends.in, {.afterRead = nullptr, .beforeWrite = InputSent});
    fw::ObserveDescriptor(ends.out, {.afterRead = OutputTaken, .beforeWrite = nullptr});
    fw::ObserveDescriptor(ends.err, {.afterRead = OutputTaken, .beforeWrite = nullptr});
    view->setEndOfInputAction(EndOfInputSent);
    view->setInput(ends.in, ends.out, ends.err);
}

}  // namespace vantry::console
