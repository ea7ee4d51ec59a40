// Start-up shared by the hosts, and the hosts themselves. A host is the environment the
// student program runs in: the process's own terminal for now, a console window later.
#pragma once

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
