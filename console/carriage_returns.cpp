// SPDX-License-Identifier: Zlib
// The folding of a line's rewrites in program output (carriage_returns.h).
// May use: common/, errors/, strings/ and the framework (console/framework/); never graphics/ or sound/.
#include "console/carriage_returns.h"

#include <algorithm>

namespace vantry::console {

namespace {

// A character that takes one place on the line and does nothing else.
bool Plain(char16_t c) { return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0); }

}  // namespace

std::u16string FoldCarriageReturns(std::u16string text) {
    if (std::count(text.begin(), text.end(), u'\r') < 2) return text;
    std::u16string folded;
    folded.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] != u'\r') {
            folded.push_back(text[at++]);
            continue;
        }
        // One stretch: the line as the rewrites leave it, and where the last one stopped.
        std::u16string line;
        std::size_t column = 0, returns = 0, end = at;
        for (; end < text.size(); ++end) {
            const char16_t c = text[end];
            if (c == u'\r') {
                ++returns;
                column = 0;
                continue;
            }
            if (!Plain(c)) break;
            if (column < line.size()) {
                line[column] = c;
            } else {
                line.push_back(c);
            }
            ++column;
        }
        if (returns < 2) {
            folded.append(text, at, end - at);
        } else {
            folded += u'\r';
            folded += line;
            if (column < line.size()) {
                folded += u'\r';
                folded.append(line, 0, column);
            }
        }
        at = end;
    }
    return folded;
}

}  // namespace vantry::console
