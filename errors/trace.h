// SPDX-License-Identifier: Zlib
// Where a mistake happened, in the student's own sources: the stacks of throws and crashes, and
// the "  at FILE:LINE in FUNCTION" lines made from them. Frames inside Vantry, the standard
// library, Qt or any other installed code are left out: a student can only act on their own lines.
// May use: the standard library and the C library (the source lines come from libdw, loaded
// only when a report needs them).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vantry::trace {

// A report names at most this many frames of the student's: where it happened and up to two callers.
inline constexpr int kReportedFrames = 3;

// A stack, innermost frame first: for each frame an address within the instruction it is at
// (the call, or the instruction that faulted).
struct Stack {
    static constexpr int kCapacity = 64;
    std::uintptr_t pcs[kCapacity];
    int count = 0;
};

// Whether a source file is the student's: not an installed header or library (anything under
// /usr/), not one of Vantry's own sources or headers (installed under any prefix).
bool IsStudentSource(std::string_view file);

// "  at main.cpp:7 in Main\n": the file by its name alone, the function without its parameters.
std::string AtLine(std::string_view file, int line, std::string_view function);

// The calling thread's stack, without this call; from a signal handler, through the frame that
// was interrupted. Safe in a signal handler once PrepareCapture has run.
void CaptureStack(Stack &stack);

// Loads what CaptureStack needs, so that the first capture in a signal handler allocates nothing.
void PrepareCapture();

// The at-lines for a stack: the innermost frames that are the student's, at most kReportedFrames,
// each with its newline; "" when none can be found (no debug information, no libdw).
std::string AtLines(const Stack &stack);

// The at-lines for a stack, and the function of the first of them ("" when none).
std::string AtLines(const Stack &stack, std::string &innermostFunction);

// The at-lines for where `thrown` (the thrown object's address) was thrown on this thread,
// when this thread's last throw threw it; "" otherwise.
std::string WhereThrown(const void *thrown);

// The address of the object thrown for the exception being handled; only inside a handler.
const void *CurrentThrown();

// The stack where `thrown` was thrown on this thread, if this thread's last throw threw it.
bool ThrownStack(const void *thrown, Stack &stack);

// Why the program stopped itself (a failed check, a failed assert, std::terminate): set on the
// thread that stops, just before it aborts, for the crash report to say; copied, without
// allocating. Where no host reports crashes, it goes to standard error at once.
void SetStopReason(std::string_view reason);
std::string_view StopReason();

// A host reports crashes from here on, stop reasons included.
void ReportStopReasons();

}  // namespace vantry::trace
