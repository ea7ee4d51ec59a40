// SPDX-License-Identifier: Zlib
// Writing a file whole or not at all, as saving a document does: an existing file is either left
// as it was or replaced by the complete new text, whatever happens on the way.
// May use: the standard library and POSIX only.
#pragma once

#include <string>
#include <string_view>

namespace vantry {

// How a file is replaced: a link at path followed, so that the file it leads to is replaced (as
// an editor saves), or replaced itself and never written through (a grader's pictures); the new
// file flushed to the disk before it takes the old one's place, or not (a picture rewritten many
// times a second, where the next one follows anyway).
struct ReplaceHow {
    bool followLink = true;
    bool toDisk = true;
};

// Writes bytes into a new file beside path, then renames it over path, so that a full disk, a
// folder without the right to write or the end of the process never leaves path half-written,
// and nothing is left beside it either. An existing file keeps its permissions (a new one gets
// 0666 less the umask). Returns "" when done, or one line for the user saying what failed and
// why, the system's reason last ("Cannot create a file in /home/ann/done: Permission denied").
std::string ReplaceFile(const std::string &path, std::string_view bytes, ReplaceHow how = {});

}  // namespace vantry
