// SPDX-License-Identifier: Zlib
// A program's output read as a terminal reads it, without a display: what each piece of text turns
// into (text in its style, and the actions between), whatever the pieces it arrives in.
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "common/utf8.h"
#include "console/terminal_output.h"

using namespace vantry;
using namespace vantry::console;

namespace {

// The actions in short: text as it is, after {style} where its style changes (the color's letter,
// krgybmcw and in capitals the bright ones, nothing for the stream's own; * when bold), and the
// other actions as <CR>, <LF>, <BS> (once for each character back), <EL0>/<EL1>/<EL2> (erase to
// the end, to the start, the whole line), <CLEAR> and <BEL>.
struct Describer {
    TextStyle shown;
    std::string operator()(const std::vector<TerminalAction> &actions) {
        std::string text;
        for (const TerminalAction &action : actions) {
            switch (action.kind) {
            case TerminalAction::kText:
                if (action.style != shown) {
                    text += '{';
                    if (action.style.color != kStreamColor) text += "krgybmcwKRGYBMCW"[action.style.color];
                    text += action.style.bold ? "*}" : "}";
                    shown = action.style;
                }
                text += EncodeUtf8(action.text);
                break;
            case TerminalAction::kCarriageReturn: text += "<CR>"; break;
            case TerminalAction::kLineFeed: text += "<LF>"; break;
            case TerminalAction::kBack:
                for (int i = 0; i < action.count; ++i) text += "<BS>";
                break;
            case TerminalAction::kEraseLine:
                text += action.erase == LineErase::kToEnd     ? "<EL0>"
                        : action.erase == LineErase::kToStart ? "<EL1>"
                                                              : "<EL2>";
                break;
            case TerminalAction::kClear: text += "<CLEAR>"; break;
            case TerminalAction::kBell: text += "<BEL>"; break;
            }
        }
        return text;
    }
};

struct ReadCase {
    const char *name;
    std::vector<std::u16string> pieces;
    std::string actions;
};

void PrintTo(const ReadCase &c, std::ostream *os) {
    *os << c.name;
}

struct TerminalReadTest : testing::TestWithParam<ReadCase> {};

// The pieces as they come, then the same text one character at a time: a sequence split anywhere
// reads as it would whole.
TEST_P(TerminalReadTest, ActionsWhateverThePieces) {
    const ReadCase &c = GetParam();
    TerminalOutput inPieces;
    Describer describe;
    std::string actions;
    std::u16string whole;
    for (const std::u16string &piece : c.pieces) {
        actions += describe(inPieces.read(piece));
        whole += piece;
    }
    EXPECT_EQ(actions, c.actions);

    TerminalOutput oneByOne;
    Describer describeEach;
    std::string each;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        each += describeEach(oneByOne.read(std::u16string_view(whole).substr(i, 1)));
    }
    EXPECT_EQ(each, c.actions);
}

const ReadCase kReadCases[] = {
    // Text and the controls that act.
    {"TextWithItsLineFeedsAndTabs", {u"a\tb\nc"}, "a\tb\nc"},
    {"CarriageReturn", {u"10%\r20%"}, "10%<CR>20%"},
    {"Backspaces", {u"abc\b\bX"}, "abc<BS><BS>X"},
    {"Bell", {u"a\ab"}, "a<BEL>b"},
    {"VerticalTabAndFormFeedAreLineFeeds", {u"a\vb\fc"}, "a<LF>b<LF>c"},
    {"OtherControlsDoNothing", {std::u16string(u"a\0\x01\x0e\x0f\x1f\x7f\x85\x9b" u"b", 10)}, "ab"},

    // Colors and bold.
    {"ColorAndReset", {u"\033[31mred\033[0m plain"}, "{r}red{} plain"},
    {"EmptyParametersReset", {u"\033[32mg\033[mx\033[33;my"}, "{g}g{}xy"},
    {"BoldAndNormalIntensity", {u"\033[1;34mB\033[22mb\033[1m\033[39mD"}, "{b*}B{b}b{*}D"},
    {"BrightColors", {u"\033[90mK\033[93mY\033[97mW"}, "{K}K{Y}Y{W}W"},
    {"BackgroundsAreReadAndNotShown", {u"\033[41mx\033[44;31my\033[49;107mz"}, "x{r}yz"},
    {"ColorsOf256AsTheNearestOf16", {u"\033[38;5;1ma\033[38;5;196mb\033[38;5;208mc\033[38;5;244md\033[38;5;21me"},
     "{r}a{R}b{y}c{K}d{b}e"},
    {"RgbColorsAsTheNearestOf16",
     {u"\033[38;2;0;128;0mg\033[38;2;250;250;250mw\033[38:2::255:255:0my\033[38:2:0:0:240mb"}, "{g}g{W}w{Y}y{b}b"},
    {"ColorsAfterAnExtendedBackground", {u"\033[48;5;1;31mr\033[48;2;1;2;3;32mg"}, "{r}r{g}g"},
    {"MalformedExtendedColorEndsTheAttributes", {u"\033[38;5m\033[31;38;9;1mx"}, "{r}x"},
    {"OtherAttributesAreNotShown", {u"\033[3;4;5;7;9mx"}, "x"},
    {"HugeNumbersAreHarmless", {u"\033[99999999999999999999mx\033[31mr"}, "x{r}r"},

    // Erasing, clearing, moving back.
    {"EraseLine", {u"\033[K\033[0K\033[1K\033[2K\033[3K"}, "<EL0><EL0><EL1><EL2>"},
    {"EraseDisplay", {u"\033[J\033[0J\033[1J\033[2J\033[3J"}, "<EL0><EL0><EL1><CLEAR><CLEAR>"},
    {"CursorPlacedAnywhereClears", {u"\033[H\033[1;1H\033[5;10H\033[;H\033[f"}, "<CLEAR><CLEAR><CLEAR><CLEAR><CLEAR>"},
    {"TheClearCommandsBytes", {u"\033[H\033[2J\033[3J"}, "<CLEAR><CLEAR><CLEAR>"},
    {"ResetClearsAndResetsTheStyle", {u"\033[31ma\033cb"}, "{r}a<CLEAR>{}b"},
    {"CursorBack", {u"\033[3D\033[D\033[0D"}, "<BS><BS><BS><BS><BS>"},
    {"FirstColumn", {u"\033[G\033[1G\033[0G\033[5G"}, "<CR><CR><CR>"},

    // Sequences that do nothing that shows.
    {"PrivateAndIntermediateSequences", {u"\033[?25l\033[?1049h\033[?2J\033[>c\033[2 q\033[!p"}, ""},
    {"OtherCsiSequences", {u"\033[5A\033[2B\033[3C\033[2;20r\033[6n\033[4h\033[c"}, ""},
    {"TitlesAndOtherStrings", {u"\033]0;title\ax\033]2;t\033\\y\033P1$r\033\\z\033_app\033\\!"}, "xyz!"},
    {"TitleBeyondAscii", {u"\033]0;caf\u00e9 \u2615\a!"}, "!"},
    {"StringEndedByTheNextSequence", {u"\033]0;title\033[31mx"}, "{r}x"},
    {"DeleteInsideASequenceIsIgnored", {u"\033[3\x7f" u"1mx"}, "{r}x"},
    {"TwoCharacterSequencesAndCharsets", {u"\0337\0338\033=\033>\033M\033(B\033)0\033#8\033%Gx"}, "x"},

    // Split between pieces.
    {"SequenceSplitAnywhere", {u"\033", u"[3", u"1", u"mx"}, "{r}x"},
    {"StringSplitAtItsTerminator", {u"\033]0;ti", u"tle\033", u"\\x"}, "x"},

    // Sequences that never end as they should take little with them.
    {"LoneEscapeTakesOneCharacter", {u"\033hello"}, "ello"},
    {"EscapeStartsASequenceAfresh", {u"\033\033[31mx"}, "{r}x"},
    {"EscapeBeforeTextBeyondAscii", {u"\033\u00e9!"}, "\u00e9!"},
    {"CancelEndsASequence", {u"\033[31\030x\033]0;t\032y"}, "xy"},
    {"ControlInsideASequenceEndsIt", {u"\033[3\r1mx"}, "<CR>1mx"},
    {"TextBeyondAsciiInsideASequenceEndsIt", {u"\033[3\u20acx"}, "\u20acx"},
    {"UnterminatedStringEndsAtTheLine", {u"\033]0;no end\nnext"}, "\nnext"},
    {"RunawaySequenceIsCutOff", {u"\033[" + std::u16string(100, u'1') + u"mx"},
     std::string(100 - (kMaxSequenceLength - 2), '1') + "mx"},
    {"RunawayStringIsCutOff", {u"\033]" + std::u16string(5000, u'a')}, std::string(5000 - (kMaxStringLength - 2), 'a')},
};

INSTANTIATE_TEST_SUITE_P(TerminalOutput, TerminalReadTest, testing::ValuesIn(kReadCases),
                         [](const testing::TestParamInfo<ReadCase> &info) { return info.param.name; });

// Random text made of the characters sequences are made of: in pieces of any length it reads as
// it does whole, and no text it lets through holds a control character but tab and line feed.
TEST(TerminalOutput, RandomTextReadsTheSameInAnyPiecesAndShowsNoControls) {
    const std::u16string alphabet = u"\033\033\033[[]]0123;;:mHJKDGcP\\( \a\b\r\n\t\x18x\u00e9\x7f\x9b";
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        std::u16string text;
        const int size = std::uniform_int_distribution<int>(1, 80)(random);
        for (int i = 0; i < size; ++i) text += alphabet[random() % alphabet.size()];

        TerminalOutput whole;
        const std::vector<TerminalAction> actions = whole.read(text);
        for (const TerminalAction &action : actions) {
            for (char16_t c : action.text) {
                EXPECT_TRUE(c == u'\n' || c == u'\t' || (c >= 0x20 && c != 0x7F && (c < 0x80 || c >= 0xA0)))
                    << "round " << round << ": U+" << std::hex << int(c);
            }
        }
        TerminalOutput inPieces;
        Describer describeWhole, describePieces;
        std::string pieces;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t length = std::uniform_int_distribution<std::size_t>(1, 7)(random);
            pieces += describePieces(inPieces.read(std::u16string_view(text).substr(at, length)));
            at += length;
        }
        ASSERT_EQ(pieces, describeWhole(actions)) << "round " << round;
        EXPECT_EQ(inPieces.style(), whole.style()) << "round " << round;
    }
}

TEST(TerminalOutput, EachStreamKeepsItsOwnStyle) {
    TerminalOutput out, err;
    Describer describeOut, describeErr;
    EXPECT_EQ(describeOut(out.read(u"\033[1;31m")), "");
    EXPECT_EQ(describeErr(err.read(u"e")), "e");
    EXPECT_EQ(out.style(), (TextStyle{1, true}));
    EXPECT_EQ(describeOut(out.read(u"o")), "{r*}o");
    EXPECT_EQ(err.style(), TextStyle{});
}

}  // namespace
