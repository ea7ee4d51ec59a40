// SPDX-License-Identifier: Zlib
// Files replaced whole: written beside their place under a temporary name, then renamed over it,
// so that at every moment the file is the old one or the new one, never a part. POSIX underneath.
// May use: the standard library only.
#pragma once

#include <string>
#include <string_view>

namespace vantry {

// Replaces the file at `path` with `bytes`: "" once done, or what went wrong ("No space left on
// device"), and then the old file is as it was and no temporary is left. A symbolic link at
// `path` is replaced by the file, never written through. Any thread.
std::string ReplaceFileWhole(const std::string &path, std::string_view bytes);

}  // namespace vantry
