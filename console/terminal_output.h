// SPDX-License-Identifier: Zlib
// A program's output as a terminal reads it: its text, and the control characters and escape
// sequences students copy from the web (colors and bold, clearing the screen or a line, backspace,
// the bell) as actions for the console to apply. Every other sequence is taken out of the text
// unseen. One TerminalOutput per stream: its colors, and a sequence split between two reads, carry
// over to the stream's next piece.
// May use: the standard library only.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace vantry::console {

// One of the terminal's 16 colors (0-7 as SGR 30-37 name them: black, red, green, yellow, blue,
// magenta, cyan, white; 8-15 the bright ones, SGR 90-97), or the stream's own color.
inline constexpr int kStreamColor = -1;
inline constexpr int kTerminalColors = 16;

struct TextStyle {
    int color = kStreamColor;
    bool bold = false;
    bool operator==(const TextStyle &) const = default;
};

// Which part of the last line an erase takes, from the output position.
enum class LineErase { kToEnd, kToStart, kWhole };

struct TerminalAction {
    enum Kind {
        kText,            // text, in style: characters, tabs and line feeds, never another control
        kCarriageReturn,  // back to the start of the last line
        kLineFeed,        // a line feed written otherwise than as one (vertical tab, form feed)
        kBack,            // count characters back within the last line
        kEraseLine,       // erase, the part of the last line
        kClear,           // the screen cleared: what was shown goes, output starts at the top
        kBell,
    };
    Kind kind = kText;
    std::u16string_view text;
    TextStyle style;
    int count = 0;
    LineErase erase = LineErase::kToEnd;
};

// The longest escape sequence taken as one, from its escape character on: a longer one is cut
// off there, and what follows shows as text. Strings (a window title, say) may be longer, and
// end at a line feed too, so that one without its end costs a line at most.
inline constexpr int kMaxSequenceLength = 64;
inline constexpr int kMaxStringLength = 4096;

class TerminalOutput {
public:
    // The actions of the stream's next piece of text, in order. Their text points into `text`.
    std::vector<TerminalAction> read(std::u16string_view text);
    // The style of the text that comes next.
    TextStyle style() const { return _style; }
    // Whether the text read so far ended outside any escape sequence.
    bool betweenSequences() const { return _state == State::kText; }

private:
    enum class State { kText, kEscape, kEscapeIntermediate, kCsi, kString, kStringEscape };
    static constexpr int kMaxParameters = 16;

    // One character after an escape character; false when it is not part of the sequence and
    // is to be read again as text.
    bool sequence(char16_t c, std::vector<TerminalAction> &actions);
    void control(char16_t c, std::vector<TerminalAction> &actions);
    void startCsi();
    void csi(char16_t command, std::vector<TerminalAction> &actions);
    void selectGraphicRendition();
    // SGR 38 or 48 from its parameter at `at` on: the color it names, none when malformed;
    // `at` moves to its last part.
    std::optional<int> extendedColor(int &at) const;
    int parameter(int at, int absent) const;

    State _state = State::kText;
    int _length = 0;  // Characters of the sequence so far.
    TextStyle _style;
    // The CSI sequence's parameters so far (-1 where one is left out) and whether each follows a
    // colon (a part of the one before, as in 38:2::255:0:0); its private marker (?, >, < or =)
    // or intermediate characters make it one the console does not act on.
    std::array<int, kMaxParameters> _parameters{};
    std::array<bool, kMaxParameters> _subParameter{};
    int _parameterCount = 0;
    bool _actsOn = true;
};

}  // namespace vantry::console
