// SPDX-License-Identifier: Zlib
// Ties the standard streams to the console view.
// May use: common/, errors/, strings/ and the framework (console/framework/); never graphics/ or sound/.
#pragma once

#include <functional>

namespace vantry::console {

class ConsoleTextView;

// Descriptors 0, 1 and 2 become pipes to and from the view, with the input and error hooks
// installed. Before each refill of standard input the console window is raised, then
// beforeRead runs (the host shows pending drawing there). Main thread, once, before the
// student thread exists.
void ConnectConsoleToStdio(ConsoleTextView *view, std::function<void()> beforeRead);

}  // namespace vantry::console
