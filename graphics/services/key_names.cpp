// SPDX-License-Identifier: Zlib
// Key names: the named keys by a case-blind look-up, single characters by their UTF-8.
// May use: common/ and the standard library (the platform layer's interface).
#include "graphics/services/key_names.h"

#include "common/utf8.h"

namespace vantry::gfx {
namespace {

constexpr std::string_view kNamedKeys[] = {
    "Space", "Return", "Escape", "Tab", "Backspace", "Delete", "Left", "Right", "Up", "Down", "Home", "End", "PageUp",
    "PageDown", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12", "Shift", "Control", "Alt"};

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

}  // namespace

std::string KeyName(std::string_view name) {
    if (name.size() > 1) {
        for (std::string_view named : kNamedKeys) {
            if (SameIgnoringCase(name, named)) return std::string(named);
        }
    }
    // One character: valid UTF-8 decodes to one code point (a UTF-16 unit, or a pair) and
    // encodes back to the same bytes; anything else came out of the decoder's byte-by-byte path.
    std::u16string text = DecodeUtf8OrMacRoman(name);
    const bool pair = text.size() == 2 && text[0] >= 0xD800 && text[0] < 0xDC00;
    if (!(text.size() == 1 || pair) || EncodeUtf8(text) != name) return {};
    char16_t &c = text[0];
    // Space, the controls and the no-break space are keys with names, or none.
    if (c <= 0x20 || (c >= 0x7F && c <= 0xA0)) return {};
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) c += 0x20;
    return EncodeUtf8(text);
}

}  // namespace vantry::gfx
