// SPDX-License-Identifier: Zlib
// A sanitizer's report in short, as a checked build shows it (shell/checked_main.cpp): an Error
// line that says what happened in a beginner's words, the at-lines of the student's frames
// (errors/trace.h), and the file that keeps the whole report. A plain function of the text that
// AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer write.
// May use: the standard library only.
#pragma once

#include <string>
#include <string_view>

namespace vantry::trace {

// "Error: heap-buffer-overflow: the program read 4 bytes just past the end of a block of 12
// bytes\n", the at-lines of the innermost of the student's frames and up to two callers, then
// "  (the sanitizer's full report: FILE)\n". A leak report counts the student's leaks alone:
// those made where a frame is the student's. "" when the report holds no error (a warning, say)
// or only leaks of the libraries' own.
std::string SummariseSanitizerReport(std::string_view report, std::string_view reportFile);

}  // namespace vantry::trace
