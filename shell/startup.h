// Start-up shared by the hosts, and the hosts themselves. A host is the environment the
// student program runs in: the console window when a display can be opened, otherwise (or
// with VANTRY_HOST=terminal) the terminal the program was started from.
#pragma once

#include <atomic>

// The process entry's work: picks the host and runs the student program in it.
void CustomApplicationMain(int argc, char **argv);

// Makes the folder that holds the executable the working directory, so that the "Pictures"
// and "Sounds" folders beside the program are found wherever it was started from.
void ChdirToAppDirectory();

// Runs Main inside mainWrapper and then shows pending drawing. Every exception is swallowed
// here: a library error has already been reported by mainWrapper, anything else is dropped.
void RunStudentProgram();

// The terminal host: Main on the process's own stdin, stdout and stderr.
void RunTerminalHost();

// The window host: the console window, menus, and Main on a thread of its own.
void RunWindowHost(int argc, char **argv);

// Ends the application from either thread, as Quit does. Does not return.
[[noreturn]] void TerminateApp();

// Set by the main thread once the application has begun to terminate; never cleared. The
// student thread reads it to stop drawing into a window that is going away.
extern std::atomic<bool> gAppTerminating;
