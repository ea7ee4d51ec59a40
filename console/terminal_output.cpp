// SPDX-License-Identifier: Zlib
// The reading of a program's output as a terminal reads it: a small state machine over the text,
// one character at a time, that passes runs of plain text through untouched and keeps only the
// few numbers of a sequence in progress.
// May use: the standard library only.
#include "console/terminal_output.h"

#include <algorithm>

namespace vantry::console {
namespace {

constexpr char16_t kEscapeCharacter = 0x1B;
// Either ends a sequence in progress with nothing done.
constexpr char16_t kCancel = 0x18, kSubstitute = 0x1A;
constexpr int kMaxParameterValue = 65535;

// Characters that show as themselves; the other controls (C0, DEL and C1) never do.
bool Shown(char16_t c) {
    return (c >= 0x20 && c < 0x7F) || c >= 0xA0 || c == u'\n' || c == u'\t';
}

// The usual values of the 16 colors on a terminal, which the 256-color and RGB forms of a color
// are matched against: those show as the nearest of the 16, as the console shows them.
struct Rgb {
    int red, green, blue;
};
constexpr Rgb kUsualColors[kTerminalColors] = {
    {0, 0, 0},     {205, 0, 0},     {0, 205, 0},   {205, 205, 0},   {0, 0, 238},   {205, 0, 205},
    {0, 205, 205}, {229, 229, 229}, {127, 127, 127}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
    {92, 92, 255}, {255, 0, 255},   {0, 255, 255}, {255, 255, 255},
};

int NearestColor(Rgb rgb) {
    int nearest = 0;
    long best = -1;
    for (int i = 0; i < kTerminalColors; ++i) {
        const Rgb &usual = kUsualColors[i];
        const long dr = rgb.red - usual.red, dg = rgb.green - usual.green, db = rgb.blue - usual.blue;
        const long distance = dr * dr + dg * dg + db * db;
        if (best < 0 || distance < best) {
            best = distance;
            nearest = i;
        }
    }
    return nearest;
}

// One of the 256 colors: the 16, a 6 x 6 x 6 cube, then 24 grays.
int IndexedColor(int index) {
    if (index < kTerminalColors) return index;
    if (index < 232) {
        const auto level = [](int step) { return step ? 55 + 40 * step : 0; };
        const int cube = index - kTerminalColors;
        return NearestColor({level(cube / 36), level(cube / 6 % 6), level(cube % 6)});
    }
    const int gray = 8 + 10 * (index - 232);
    return NearestColor({gray, gray, gray});
}

TerminalAction Action(TerminalAction::Kind kind, int count = 0, LineErase erase = LineErase::kToEnd) {
    TerminalAction action;
    action.kind = kind;
    action.count = count;
    action.erase = erase;
    return action;
}

TerminalAction Text(std::u16string_view text, TextStyle style) {
    TerminalAction action;
    action.text = text;
    action.style = style;
    return action;
}

}  // namespace

std::vector<TerminalAction> TerminalOutput::read(std::u16string_view text) {
    std::vector<TerminalAction> actions;
    std::size_t run = 0;  // Where the text not yet taken into an action begins.
    std::size_t i = 0;
    while (i < text.size()) {
        const char16_t c = text[i];
        if (_state == State::kText) {
            if (!Shown(c)) {
                if (i > run) actions.push_back(Text(text.substr(run, i - run), _style));
                control(c, actions);
                run = i + 1;
            }
            ++i;
        } else if (sequence(c, actions)) {
            run = ++i;
        } else {
            run = i;  // Not part of the sequence: read again, as text.
        }
    }
    if (_state == State::kText && text.size() > run) {
        actions.push_back(Text(text.substr(run), _style));
    }
    return actions;
}

void TerminalOutput::control(char16_t c, std::vector<TerminalAction> &actions) {
    switch (c) {
    case u'\r': actions.push_back(Action(TerminalAction::kCarriageReturn)); break;
    case u'\b':
        if (!actions.empty() && actions.back().kind == TerminalAction::kBack) {
            ++actions.back().count;
        } else {
            actions.push_back(Action(TerminalAction::kBack, 1));
        }
        break;
    case u'\a': actions.push_back(Action(TerminalAction::kBell)); break;
    case u'\v':
    case u'\f': actions.push_back(Action(TerminalAction::kLineFeed)); break;
    case kEscapeCharacter:
        _state = State::kEscape;
        _length = 1;
        break;
    default: break;  // NUL, the shifts between character sets and the rest do nothing that shows.
    }
}

bool TerminalOutput::sequence(char16_t c, std::vector<TerminalAction> &actions) {
    const bool string = _state == State::kString || _state == State::kStringEscape;
    if (++_length > (string ? kMaxStringLength : kMaxSequenceLength)) {
        _state = State::kText;
        return false;
    }
    if (c == kCancel || c == kSubstitute) {
        _state = State::kText;
        return true;
    }
    if (string) {
        if (_state == State::kStringEscape) {
            if (c == u'\\') {
                _state = State::kText;  // The string terminator, ESC backslash.
                return true;
            }
            // An escape character without the backslash ends the string and begins a sequence.
            _state = State::kEscape;
            _length = 1;
            return sequence(c, actions);
        }
        if (c == u'\a') {
            _state = State::kText;  // The other terminator.
        } else if (c == kEscapeCharacter) {
            _state = State::kStringEscape;
        } else if (c == u'\n') {
            _state = State::kText;  // Never terminated: the line feed still counts.
            return false;
        }
        return true;
    }
    if (c == kEscapeCharacter) {
        _state = State::kEscape;
        _length = 1;
        return true;
    }
    if (c == 0x7F) return true;  // DEL is ignored inside a sequence, as terminals do.
    // A control character or a character beyond ASCII ends a sequence, and is taken as text.
    if (c < 0x20 || c > 0x7E) {
        _state = State::kText;
        return false;
    }
    const bool intermediate = c >= 0x20 && c <= 0x2F;
    const bool isFinal = c >= 0x40 && c <= 0x7E;
    switch (_state) {
    case State::kEscape:
        if (c == u'[') {
            startCsi();
        } else if (c == u']' || c == u'P' || c == u'X' || c == u'^' || c == u'_') {
            _state = State::kString;  // OSC, DCS, SOS, PM, APC: a string up to its terminator.
        } else if (c == u'c') {
            // The terminal reset, often used to clear the screen.
            _style = {};
            actions.push_back(Action(TerminalAction::kClear));
            _state = State::kText;
        } else {
            // ESC ( B and the like choose character sets; the rest (ESC 7, ESC =, ...) is done.
            _state = intermediate ? State::kEscapeIntermediate : State::kText;
        }
        return true;
    case State::kEscapeIntermediate:
        if (!intermediate) _state = State::kText;
        return true;
    case State::kCsi:
        if (c >= u'0' && c <= u'9') {
            const int at = _parameterCount - 1;
            if (at < kMaxParameters) {
                const int value = std::max(_parameters[std::size_t(at)], 0) * 10 + (c - u'0');
                _parameters[std::size_t(at)] = std::min(value, kMaxParameterValue);
            }
        } else if (c == u';' || c == u':') {
            if (_parameterCount < kMaxParameters) {
                _parameters[std::size_t(_parameterCount)] = -1;
                _subParameter[std::size_t(_parameterCount)] = c == u':';
            }
            ++_parameterCount;
        } else if (isFinal) {
            if (_actsOn) csi(c, actions);
            _state = State::kText;
        } else {
            _actsOn = false;  // A private marker (?, >, <, =) or an intermediate character.
        }
        return true;
    default: return true;
    }
}

void TerminalOutput::startCsi() {
    _state = State::kCsi;
    _parameters[0] = -1;
    _subParameter[0] = false;
    _parameterCount = 1;
    _actsOn = true;
}

int TerminalOutput::parameter(int at, int absent) const {
    if (at >= std::min(_parameterCount, kMaxParameters) || _parameters[std::size_t(at)] < 0) return absent;
    return _parameters[std::size_t(at)];
}

void TerminalOutput::csi(char16_t command, std::vector<TerminalAction> &actions) {
    const int first = parameter(0, 0);
    switch (command) {
    case u'm': selectGraphicRendition(); break;
    case u'K':
        if (first <= 2) {
            const LineErase erase[] = {LineErase::kToEnd, LineErase::kToStart, LineErase::kWhole};
            actions.push_back(Action(TerminalAction::kEraseLine, 0, erase[first]));
        }
        break;
    case u'J':
        // Below the output position there is only the rest of the last line; above it, the
        // console keeps the transcript, as a terminal keeps what scrolled off.
        if (first == 0) actions.push_back(Action(TerminalAction::kEraseLine, 0, LineErase::kToEnd));
        if (first == 1) actions.push_back(Action(TerminalAction::kEraseLine, 0, LineErase::kToStart));
        if (first == 2 || first == 3) actions.push_back(Action(TerminalAction::kClear));
        break;
    case u'H':
    case u'f':
        // The cursor placed anywhere: the console has no rows to go back to, so it starts the
        // screen afresh, which is what a program that redraws from the top means.
        actions.push_back(Action(TerminalAction::kClear));
        break;
    case u'D': actions.push_back(Action(TerminalAction::kBack, std::max(parameter(0, 1), 1))); break;
    case u'G':
        if (parameter(0, 1) <= 1) actions.push_back(Action(TerminalAction::kCarriageReturn));  // The first column.
        break;
    default: break;  // Cursor movements, scrolling, modes and reports do nothing that shows.
    }
}

void TerminalOutput::selectGraphicRendition() {
    const int count = std::min(_parameterCount, kMaxParameters);
    for (int at = 0; at < count; ++at) {
        if (_subParameter[std::size_t(at)]) continue;  // Parts of an attribute the console does not show.
        const int code = parameter(at, 0);
        if (code == 0) {
            _style = {};
        } else if (code == 1) {
            _style.bold = true;
        } else if (code == 22) {
            _style.bold = false;
        } else if (code >= 30 && code <= 37) {
            _style.color = code - 30;
        } else if (code >= 90 && code <= 97) {
            _style.color = code - 90 + 8;
        } else if (code == 39) {
            _style.color = kStreamColor;
        } else if (code == 38 || code == 48) {
            const std::optional<int> color = extendedColor(at);
            if (!color) return;  // A malformed color ends the sequence's attributes.
            if (code == 38) _style.color = *color;
        }
        // Background colors (40-47, 100-107, 49, 48) are read and not shown: the console's text
        // keeps its white background. Underline, italics, reverse and the rest are not shown.
    }
}

std::optional<int> TerminalOutput::extendedColor(int &at) const {
    const int count = std::min(_parameterCount, kMaxParameters);
    // Its parts follow as parameters of their own (38;5;N) or after colons (38:5:N).
    const bool colons = at + 1 < count && _subParameter[std::size_t(at + 1)];
    int end = at + 1;
    while (colons && end < count && _subParameter[std::size_t(end)]) ++end;
    std::optional<int> color;
    const int form = parameter(at + 1, -1);
    if (form == 5) {
        if (!colons) end = at + 3;
        const int index = parameter(at + 2, -1);
        if (end <= count && index >= 0 && index <= 255) color = IndexedColor(index);
    } else if (form == 2) {
        // R;G;B, or after colons a color space first when there are four parts.
        int red = at + 2;
        if (colons && end - red >= 4) ++red;
        if (!colons) end = at + 5;
        if (red + 3 <= end && end <= count) {
            const auto part = [&](int i) { return std::min(parameter(i, 0), 255); };
            color = NearestColor({part(red), part(red + 1), part(red + 2)});
        }
    }
    at = end - 1;
    return color;
}

}  // namespace vantry::console
