// SPDX-License-Identifier: Zlib
// UTF-8 both ways, with Mac OS Roman for the bytes that are not UTF-8: text a program writes
// shows as UTF-8 where its bytes are valid UTF-8, and byte by byte as Mac OS Roman elsewhere, so
// that no byte is lost or hidden. Typed text goes back as UTF-8.
// May use: the standard library only.
#pragma once

#include <string>
#include <string_view>

namespace vantry {

// Valid UTF-8 sequences as their characters, every other byte as its Mac OS Roman character.
std::u16string DecodeUtf8OrMacRoman(std::string_view bytes);

// UTF-8 of the text; a surrogate that is not half of a pair becomes U+FFFD.
std::string EncodeUtf8(std::u16string_view text);

// DecodeUtf8OrMacRoman over bytes that arrive in pieces: a character split between two pieces
// is held back until the rest of it comes, or shown byte by byte once it is clear it never will.
class Utf8StreamDecoder {
public:
    std::u16string decode(std::string_view bytes);
    // The bytes held back, byte by byte: when no more of the stream is to be waited for.
    std::u16string flush();
    bool holdsBytes() const { return !held_.empty(); }

private:
    std::string held_;  // The start of a character: at most 3 bytes.
};

}  // namespace vantry
