// SPDX-License-Identifier: Zlib
// The frame a student program runs in. Internal to the library: the hosts call it, students don't.
// May use: the standard library only.
#pragma once

#include <string>

namespace vantry {

// Runs Main. An ErrorException leaving it is written to std::cerr as "Error: " + message, then
// the at-lines of where the program called the library (errors/trace.h), and gives 1; anything
// else Main throws passes through untouched. Otherwise returns Main's result.
int mainWrapper();

// `action` runs each time Main returns, before mainWrapper does: a checked build looks for the
// program's leaks there (shell/checked_main.cpp). Not after an error or an exception. Set once,
// before Main runs.
void RunAfterMain(void (*action)());

// The exception being handled, for a message: its type and, for a std::exception, what() says
// ("std::out_of_range: vector::_M_range_check: ..."). Only inside a handler.
std::string DescribeCurrentException();

}  // namespace vantry
