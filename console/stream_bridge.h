// The standard stream bridge: descriptors 0, 1 and 2 and the C and C++ standard streams tied to
// three pipes whose other ends belong to the console view. POSIX and glibc underneath; the
// window raise and UpdateDisplay come from the console window and the graphics library.
#pragma once

// The console's pipe ends, closed at termination: [0] the input pipe's write end, [1] the output
// pipe's read end, [2] the error pipe's read end.
extern int gPipesToClose[3];

// The console's ends, in the order ConsoleTextView::setInput(in, out, err) takes them.
struct ConsoleEnds {
    int in, out, err;
};

// Makes the three pipes, puts them on descriptors 0, 1 and 2, fills gPipesToClose and hooks the
// refill of standard input and the writes of standard error. Main thread, once, before the
// student thread exists.
ConsoleEnds ConnectStandardStreams();

// Defined elsewhere: asks the main thread, without waiting, to make the console window key and
// bring it to the front.
void RaiseConsoleWindow();
