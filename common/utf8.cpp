// SPDX-License-Identifier: Zlib
// UTF-8 decoding with Mac OS Roman for the rest, and UTF-8 encoding.
// May use: the standard library only.
#include "common/utf8.h"

#include "common/mac_roman.h"

namespace vantry {
namespace {

// The length of the sequence a lead byte starts, 0 if it starts none.
int SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Whether `byte` may follow `lead` as the second byte: the ranges that keep out overlong forms,
// surrogates and code points above U+10FFFF. Later bytes are 0x80 to 0xBF.
bool SecondByteFits(unsigned char lead, unsigned char byte) {
    switch (lead) {
    case 0xE0: return byte >= 0xA0 && byte <= 0xBF;
    case 0xED: return byte >= 0x80 && byte <= 0x9F;
    case 0xF0: return byte >= 0x90 && byte <= 0xBF;
    case 0xF4: return byte >= 0x80 && byte <= 0x8F;
    default: return byte >= 0x80 && byte <= 0xBF;
    }
}

enum class Match { kValid, kInvalid, kIncomplete };

// Whether bytes (not empty) begin with a valid sequence; its length goes to `length`.
Match MatchSequence(std::string_view bytes, int &length) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    length = SequenceLength(lead);
    if (length == 0) return Match::kInvalid;
    for (int i = 1; i < length; ++i) {
        if (std::size_t(i) >= bytes.size()) return Match::kIncomplete;
        const auto byte = static_cast<unsigned char>(bytes[std::size_t(i)]);
        if (i == 1 ? !SecondByteFits(lead, byte) : (byte < 0x80 || byte > 0xBF)) return Match::kInvalid;
    }
    return Match::kValid;
}

void AppendCodePoint(std::u16string &text, char32_t c) {
    if (c < 0x10000) {
        text.push_back(char16_t(c));
        return;
    }
    c -= 0x10000;
    text.push_back(char16_t(0xD800 + (c >> 10)));
    text.push_back(char16_t(0xDC00 + (c & 0x3FF)));
}

char32_t CodePoint(std::string_view sequence) {
    const auto lead = static_cast<unsigned char>(sequence[0]);
    if (sequence.size() == 1) return lead;
    char32_t c = lead & (0x7F >> sequence.size());
    for (std::size_t i = 1; i < sequence.size(); ++i) c = (c << 6) | (static_cast<unsigned char>(sequence[i]) & 0x3F);
    return c;
}

// Decodes bytes up to where an incomplete sequence at their very end begins; returns that place.
std::size_t DecodeInto(std::u16string &text, std::string_view bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (byte < 0x80) {  // The common case, without the general path.
            text.push_back(char16_t(byte));
            ++at;
            continue;
        }
        int length = 0;
        switch (MatchSequence(bytes.substr(at), length)) {
        case Match::kValid:
            AppendCodePoint(text, CodePoint(bytes.substr(at, std::size_t(length))));
            at += std::size_t(length);
            break;
        case Match::kIncomplete: return at;
        case Match::kInvalid:
            text += DecodeMacRoman(bytes.substr(at, 1));
            ++at;
            break;
        }
    }
    return at;
}

}  // namespace

std::u16string DecodeUtf8OrMacRoman(std::string_view bytes) {
    std::u16string text;
    text.reserve(bytes.size());
    const std::size_t done = DecodeInto(text, bytes);
    text += DecodeMacRoman(bytes.substr(done));
    return text;
}

std::string EncodeUtf8(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDFFF) {
            const bool pair = c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
            if (pair) {
                c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
                ++i;
            } else {
                c = 0xFFFD;
            }
        }
        if (c < 0x80) {
            bytes.push_back(char(c));
        } else if (c < 0x800) {
            bytes.push_back(char(0xC0 | (c >> 6)));
            bytes.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            bytes.push_back(char(0xE0 | (c >> 12)));
            bytes.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            bytes.push_back(char(0x80 | (c & 0x3F)));
        } else {
            bytes.push_back(char(0xF0 | (c >> 18)));
            bytes.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            bytes.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            bytes.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return bytes;
}

std::u16string Utf8StreamDecoder::decode(std::string_view bytes) {
    std::u16string text;
    text.reserve(bytes.size());
    std::string_view rest = bytes;
    if (!held_.empty()) {
        // Complete the held character from the new bytes, or give it up.
        std::string joined = held_;
        joined.append(bytes.substr(0, 4 - held_.size()));
        int length = 0;
        const Match match = MatchSequence(joined, length);
        if (match == Match::kIncomplete) {
            held_ = joined;
            return text;
        }
        if (match == Match::kValid) {
            AppendCodePoint(text, CodePoint(std::string_view(joined).substr(0, std::size_t(length))));
            rest.remove_prefix(std::size_t(length) - held_.size());
            held_.clear();
        } else {
            // The held lead byte alone shows; what followed it is looked at afresh.
            text += DecodeMacRoman(std::string_view(held_).substr(0, 1));
            std::string again = held_.substr(1);
            held_.clear();
            again.append(bytes);
            text += decode(again);
            return text;
        }
    }
    const std::size_t done = DecodeInto(text, rest);
    held_.assign(rest.substr(done));
    return text;
}

std::u16string Utf8StreamDecoder::flush() {
    std::u16string text = DecodeMacRoman(held_);
    held_.clear();
    return text;
}

}  // namespace vantry
