// SPDX-License-Identifier: Zlib
// The folding of a line's rewrites in program output, against a model of the console's line:
// folded or not, the output leaves the same lines, the same characters of them written by it,
// and the next output's place.
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "console/carriage_returns.h"

using vantry::console::FoldCarriageReturns;

namespace {

// The lines as output leaves them, starting on a line of typed text: each place keeps its
// character and whether output wrote it. A carriage return goes back to the line's start, a
// line feed starts a new line, anything else takes the next place.
struct Screen {
    std::vector<std::u16string> lines{u"typed"};
    std::vector<std::vector<bool>> written{std::vector<bool>(5, false)};
    std::size_t column = 5;
    bool operator==(const Screen &) const = default;
};

Screen Show(const std::u16string &output) {
    Screen screen;
    for (const char16_t c : output) {
        if (c == u'\r') {
            screen.column = 0;
        } else if (c == u'\n') {
            screen.lines.emplace_back();
            screen.written.emplace_back();
            screen.column = 0;
        } else {
            std::u16string &line = screen.lines.back();
            std::vector<bool> &written = screen.written.back();
            if (screen.column < line.size()) {
                line[screen.column] = c;
                written[screen.column] = true;
            } else {
                line.push_back(c);
                written.push_back(true);
            }
            ++screen.column;
        }
    }
    return screen;
}

std::string Narrow(const std::u16string &text) { return std::string(text.begin(), text.end()); }

struct FoldCase {
    const char *name;
    std::u16string output, folded;
};

void PrintTo(const FoldCase &c, std::ostream *out) { *out << c.name; }

class FoldTest : public testing::TestWithParam<FoldCase> {};

TEST_P(FoldTest, FoldsAsExpectedAndShowsTheSame) {
    const FoldCase &c = GetParam();
    EXPECT_EQ(Narrow(FoldCarriageReturns(c.output)), Narrow(c.folded));
    EXPECT_TRUE(Show(FoldCarriageReturns(c.output)) == Show(c.output));
}

const FoldCase kFoldCases[] = {
    {"CounterBecomesItsLastFigure", u"\r10%\r20%\r30%", u"\r30%"},
    {"ShorterLastRewriteKeepsTheLongerTail", u"\r100%\r7", u"\r700%\r7"},
    {"ReturnAtTheEndGoesBackToTheStart", u"\rab\rcd\r", u"\rcd\r"},
    {"TextBeforeTheFirstReturnStays", u"x\ra\rb", u"x\rb"},
    {"LineFeedEndsAStretch", u"\ra\rb\nc\rd\re", u"\rb\nc\re"},
    {"OneReturnIsLeftAlone", u"ab\rc\nd", u"ab\rc\nd"},
    {"OneReturnInEachStretchIsLeftAlone", u"\ra\n\rb", u"\ra\n\rb"},
    {"EscapeEndsAStretch", u"\ra\rbb\x1b[K\rc\rd", u"\rbb\x1b[K\rd"},
    {"TabEndsAStretch", u"\ra\rb\tc\rd", u"\rb\tc\rd"},
    {"OnlyReturns", u"\r\r\r", u"\r"},
};

INSTANTIATE_TEST_SUITE_P(CarriageReturns, FoldTest, testing::ValuesIn(kFoldCases),
                         [](const testing::TestParamInfo<FoldCase> &info) { return info.param.name; });

TEST(FoldCarriageReturns, RandomOutputShowsTheSameFolded) {
    const std::u16string alphabet = u"ab\r\r\n\t\x1b";
    std::mt19937 random(7);
    for (int i = 0; i < 5000; ++i) {
        std::u16string output(random() % 24, u' ');
        for (char16_t &c : output) c = alphabet[random() % alphabet.size()];
        ASSERT_TRUE(Show(FoldCarriageReturns(output)) == Show(output)) << "output #" << i;
    }
}

}  // namespace
