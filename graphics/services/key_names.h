// SPDX-License-Identifier: Zlib
// The names of keys, as WaitForKey gives them and KeyIsDown and the event script take them:
// "a" to "z", "0" to "9", the named keys (Space, Return, ..., F1 to F12, Shift, Control, Alt) and
// any other character as itself. Both back ends and the script name keys here, so that a key
// typed in a window and the same key in a script are one name.
// May use: common/ and the standard library (the platform layer's interface).
#pragma once

#include <string>
#include <string_view>

namespace vantry::gfx {

// The key's name as WaitForKey gives it: a named key spelled as listed, whatever the case it
// was written in; a letter in lower case (a to z, and the accented letters of Latin-1); any
// other single character, in UTF-8, as itself. Empty when it names no key: an unknown word, more
// than one character, whitespace or a control character, bytes that are not UTF-8.
std::string KeyName(std::string_view name);

// The names in a few words, for messages.
inline constexpr const char *kKeyNamesInWords =
    "a to z, 0 to 9, Space, Return, Escape, Tab, Backspace, Delete, Left, Right, Up, Down, Home, End, "
    "PageUp, PageDown, F1 to F12, Shift, Control, Alt, or one other character";

}  // namespace vantry::gfx
