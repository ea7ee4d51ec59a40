// SPDX-License-Identifier: Zlib
// Start-up shared by the hosts, and the hosts themselves. A host is the environment the
// student program runs in: the console window when a display can be opened, otherwise (or
// with VANTRY_HOST=terminal) the terminal the program was started from. The host is chosen
// once, here, and each runs on a back end of its own (console/framework/framework_app.h).
// The shell is the top layer: it may use every subsystem.
// May use: every part of the library (the top layer).
#pragma once

namespace vantry::shell {

// The process entry's work: picks the host and runs the student program in it. Does not return.
[[noreturn]] void CustomApplicationMain(int argc, char **argv);

// Makes the folder that holds the executable the working directory, so that the "Pictures"
// and "Sounds" folders beside the program are found wherever it was started from.
void ChdirToAppDirectory();

// Runs Main inside mainWrapper and then shows pending drawing. No exception leaves it: a library
// error has already been reported by mainWrapper, any other is reported here as one line
// "Error: " + its type (and what() of a std::exception) on std::cerr. Gives Main's result, or 1
// when it ended with an exception; only the terminal host uses it.
int RunStudentProgram();

// The terminal host: Main on the main thread with the process's own stdin, stdout and stderr,
// over the headless back end.
[[noreturn]] void RunTerminalHost();

// The window host: the console window, menus, and Main on a thread of its own, over the
// window back end.
[[noreturn]] void RunWindowHost(int argc, char **argv);

// Ends the application from any thread, in either host, as Quit does. Does not return.
[[noreturn]] void TerminateApp();

}  // namespace vantry::shell
