// SPDX-License-Identifier: Zlib
// A crash of the program (abort, a segmentation fault, an arithmetic error and the like) in
// either host: what the program wrote to standard output before it goes out, then the host says
// how the program ended. The signal handler only records the signal and stops the thread that
// crashed; a thread of ours that waits for it does the rest, since the crashed thread may hold
// any lock (the heap's, a stream's) for good.
// May use: every part of the library (the top layer).
#pragma once

#include <pthread.h>

#include <cstdio>
#include <functional>
#include <string_view>

namespace vantry::shell {

// Catches the crash signals from here on, and std::terminate, which then reports the exception
// that nothing caught as a crash's cause. `crashed` runs once, on the waiting thread, after
// standard output is flushed, with the first crash's signal. A crash on `toolkitThread` (the
// console's own thread, when there is one) ends the process as it would have, unreported.
// Main thread, once, before the program's code runs.
void CatchCrashes(std::function<void(int signal)> crashed, const pthread_t *toolkitThread);

// "Error: the program was stopped by SIGSEGV (segmentation fault)": the line a crash is
// reported with, without its newline; static text, so that reporting it allocates nothing.
std::string_view CrashLine(int signal);

// The whole report of the crash, each line with its newline: the crash line; what happened, in
// words, where the signal tells ("  integer division by zero", "  null pointer dereference
// (address 0)", "  index 3 is out of range for a std::vector of size 3", "  stack overflow in
// Countdown: ..."); then the at-lines of the student's frames (errors/trace.h). Those are looked
// for a few seconds at most: a crash can leave the heap locked for good. When a sanitizer
// stopped the program after a report of its own (a checked build), that report in short takes
// the place of it all. On the waiting thread.
void WriteCrashReport(int signal, FILE *stream, int fd);

// A checked build's (shell/checked_main.cpp): `report` gives the short form of the report a
// sanitizer stopped the program with, or "" when none was written and the crash is a plain one.
// Main thread, once, before the program's code runs.
void ReportSanitizerStopsWith(std::string_view (*report)());

// Writes text to a standard stream and flushes it. After a crash the stopped thread may hold the
// stream's lock for good: then what the stream holds is lost and the text goes to the descriptor
// directly.
void WriteAfterCrash(FILE *stream, int fd, std::string_view text);

// Gives the calling thread a signal stack of its own, so that a crash by running out of stack
// (endless recursion) is caught too. The thread that runs Main, first.
void PrepareStudentThread();

}  // namespace vantry::shell
