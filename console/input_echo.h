// SPDX-License-Identifier: Zlib
// Standard input that shows in the output: each line the program reads is written to standard
// output at the moment it is read, so that a transcript of a run fed from a file or a pipe reads
// as the console shows it. For the terminal host; POSIX and glibc underneath.
// May use: common/, errors/, strings/ and the framework (console/framework/); never graphics/ or sound/.
#pragma once

namespace vantry::console {

// Replaces standard input, for C stdio and the C++ streams alike, with one that echoes; a line
// that ends the input without a newline is echoed with one. The C++ streams stay tied to the C
// streams even if the program turns that off (std::ios::sync_with_stdio(false) does nothing
// afterwards), since the echoing stream has no descriptor of its own to read. Main thread,
// once, before the program starts.
void EchoStandardInput();

}  // namespace vantry::console
