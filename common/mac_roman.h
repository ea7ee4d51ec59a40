// SPDX-License-Identifier: Zlib
// Mac OS Roman, the one-byte encoding of everything the console shows and sends: bytes from the
// program decode to UTF-16 text, and typed text encodes back to bytes.
// May use: the standard library only.
#pragma once

#include <string>
#include <string_view>

namespace vantry {

// One character per byte; every byte decodes, 0x00 to 0x7F as ASCII.
std::u16string DecodeMacRoman(std::string_view bytes);

// One byte per character (a surrogate pair is one character); a character that has no Mac OS
// Roman byte becomes '?'.
std::string EncodeMacRoman(std::u16string_view text);

}  // namespace vantry
