// SPDX-License-Identifier: Zlib
// Where the toolkits under the library (Qt, libpng, GLib and GStreamer) say what they have to
// say: never on the program's standard error, where the library's "Error: " line is the only
// message a student or a grader should meet. With VANTRY_TOOLKIT_LOG=FILE their lines are
// appended to that file (a relative path is taken from the folder the program was started in);
// otherwise they go to the host's own place, if it has one (the window host: the terminal the
// app was started from), or nowhere.
// May use: the standard library only.
#pragma once

#include <cstdio>
#include <string_view>

namespace vantry {

// Any thread. A line's newline is the caller's.
void WriteToolkitDiagnostic(std::string_view text);

// The host's place for diagnostics when no log file is set: a descriptor it keeps open.
void SetToolkitFallback(int descriptor);

// Runs read with the C standard error stream pointed at the toolkit log, for a toolkit that
// prints straight to stderr (libpng's errors). Other threads' C-stdio writes to stderr meanwhile
// go there too; the C++ streams keep their own.
template <typename Read> auto WithStderrToToolkit(Read read);

namespace detail {
std::FILE *SwapStderrToToolkit();  // Locks; returns the stream to put back.
void RestoreStderr(std::FILE *saved);  // Unlocks.
}  // namespace detail

template <typename Read> auto WithStderrToToolkit(Read read) {
    struct Restore {
        std::FILE *saved;
        ~Restore() { detail::RestoreStderr(saved); }
    } restore{detail::SwapStderrToToolkit()};
    return read();
}

}  // namespace vantry
