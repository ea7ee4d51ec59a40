// The terminal host, for SSH sessions, CI and graders: Main runs on the main thread with the
// process's own standard streams. No finish line, no wait for Return, the interrupt key works
// as in any terminal program, and the exit status is 0 whatever Main returns.
#include <cstdio>
#include <iostream>

#include "graphics/snapshot.h"
#include "shell/startup.h"

void RunTerminalHost() {
    // Line buffering keeps output and errors in the order they were written when both go to
    // the same file or pipe, for C stdio as well as for the C++ streams.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    RunStudentProgram();
    WriteGraphicsSnapshot();  // The drawing as a PNG for graders, when VANTRY_SNAPSHOT names a file.
    std::cout.flush();
    std::fflush(stdout);
}
