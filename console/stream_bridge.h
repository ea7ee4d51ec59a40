// SPDX-License-Identifier: Zlib
// The standard stream bridge: descriptors 0, 1 and 2 and the C and C++ standard streams tied to
// three pipes whose other ends belong to the console view. POSIX and glibc underneath; what
// happens before each refill of standard input is the hook its connector passes in.
// May use: common/, errors/, strings/ and the framework (console/framework/); never graphics/ or sound/.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>

namespace vantry::console {

// The console's pipe ends, closed at termination: [0] the input pipe's write end, [1] the output
// pipe's read end, [2] the error pipe's read end.
extern int gPipesToClose[3];

// The console's ends, in the order ConsoleTextView::setInput(in, out, err) takes them.
struct ConsoleEnds {
    int in, out, err;
};

// Makes the three pipes, puts them on descriptors 0, 1 and 2, fills gPipesToClose and puts the
// standard streams, C and C++, on streams of the bridge's own. beforeRead runs on the reading
// thread before each refill of standard input.
// The calling thread becomes the console's: the one that serves the console's ends and tells
// the bridge what it did there (below). Main thread, once, before the student thread exists.
ConsoleEnds ConnectStandardStreams(std::function<void()> beforeRead);

// What the console tells the bridge, on the console's thread.
// Before each write of a typed line (or paste) of `bytes` bytes to the input pipe: the program
// reads them in the order sent, typed ahead or not, however they are split into reads.
void InputSent(std::size_t bytes);
// The user ended the input (Ctrl+D): the read it reaches sees end of file once, and the reads
// after it wait again. Typed ahead, it ends the input where it stands among the lines sent.
void EndOfInputSent();
// After each read of the output or error pipe. A write to one of the two streams first waits
// until the console has read everything written to the other, so that the console shows both
// in the order they were written.
void OutputTaken();
// The console's ends are closed: nothing waits for the console any more.
void ConsoleClosed();

// Whether the last byte written to standard output or error ended a line (or nothing was
// written yet), so that a note of the library's own can start on a line of its own.
bool OutputAtLineStart();

// A cookie stream to stand in for a standard one (stdin, stdout or stderr) on its descriptor:
// fileno() gives the descriptor and freopen re-opens onto it, as on the real stream. Null when
// it cannot be made.
FILE *StandInFor(FILE *standard, int descriptor, void *cookie, const char *mode, cookie_io_functions_t functions);

// Puts std::cin, cout, cerr, clog and their wide twins on the C streams stdin, stdout and
// stderr as they are now, for good: the synchronisation is turned off once here first, which
// makes a later std::ios::sync_with_stdio(false) of the program a no-op. Without that, the
// program's call would give the C++ streams buffers of their own on the bare descriptors, past
// the streams that stand in for the standard ones.
void KeepCppStreamsOnStdio();

}  // namespace vantry::console
