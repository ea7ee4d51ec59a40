// ConnectConsoleToStdio: the stream bridge's pipes handed to the one console view.
#include "console/connect_console.h"

#include "console/console_text_view.h"
#include "console/stream_bridge.h"

void ConnectConsoleToStdio(ConsoleTextView *view) {
    ConsoleEnds ends = ConnectStandardStreams();
    view->setInput(ends.in, ends.out, ends.err);
}
