// The standard stream bridge: descriptors 0, 1 and 2 and the C and C++ standard streams tied to
// three pipes whose other ends belong to the console view. POSIX and glibc underneath; what
// happens before each refill of standard input is the hook its connector passes in.
// May use: common/, errors/, strings/ and the framework (console/framework/); never graphics/ or sound/.
#pragma once

#include <functional>

namespace vantry::console {

// The console's pipe ends, closed at termination: [0] the input pipe's write end, [1] the output
// pipe's read end, [2] the error pipe's read end.
extern int gPipesToClose[3];

// The console's ends, in the order ConsoleTextView::setInput(in, out, err) takes them.
struct ConsoleEnds {
    int in, out, err;
};

// Makes the three pipes, puts them on descriptors 0, 1 and 2, fills gPipesToClose and hooks the
// refill of standard input and the writes of standard error. beforeRead runs on the reading
// thread before each refill blocks, after the bytes typed ahead are dropped. Main thread, once,
// before the student thread exists.
ConsoleEnds ConnectStandardStreams(std::function<void()> beforeRead);

}  // namespace vantry::console
