// SPDX-License-Identifier: Zlib
// ConsoleTextView's text handling: committed and pending text, program output arriving through the
// pipes, typed lines sent on Return, and the user's zoom, find and save. Its window and sizing are
// in console_window.cpp.
// May use: common/, errors/, strings/ and the framework (console/framework/); never graphics/ or sound/.
#include "console/console_text_view.h"

#include <algorithm>

#include "common/replace_file.h"
#include "common/thread_owner.h"
#include "console/carriage_returns.h"
#include "console/framework/framework_app.h"
#include "console/text_search.h"
#include "console/text_size.h"

namespace vantry::console {
namespace {

constexpr fw::Color Rgb(int red, int green, int blue) {
    return {red / 255.0, green / 255.0, blue / 255.0};
}

// The terminal's 16 colors as the console shows them: each reads on its white background at least
// as well as text should (a contrast of 4.5:1), so yellow is a dark gold and white a mid gray, and
// each bright one stays apart from its plain one.
constexpr fw::Color kTerminalPalette[kTerminalColors] = {
    Rgb(0x00, 0x00, 0x00), Rgb(0xB0, 0x00, 0x00), Rgb(0x00, 0x78, 0x00), Rgb(0x80, 0x60, 0x00),
    Rgb(0x00, 0x00, 0xB0), Rgb(0x99, 0x00, 0x99), Rgb(0x00, 0x66, 0x80), Rgb(0x6A, 0x6A, 0x6A),
    Rgb(0x50, 0x50, 0x50), Rgb(0xDD, 0x00, 0x00), Rgb(0x00, 0x8A, 0x00), Rgb(0x8F, 0x70, 0x00),
    Rgb(0x22, 0x44, 0xEE), Rgb(0xC0, 0x00, 0xC0), Rgb(0x00, 0x80, 0x90), Rgb(0x76, 0x76, 0x76),
};

// A stream's look with the style its escape sequences chose.
fw::TextAttributes Styled(const fw::TextAttributes &stream, TextStyle style) {
    fw::TextAttributes attributes = stream;
    if (style.color != kStreamColor) attributes.color = kTerminalPalette[style.color];
    attributes.font.bold = style.bold;
    return attributes;
}

}  // namespace

ConsoleTextView::ConsoleTextView(fw::PointRect frame)
    : TextView(frame), _terminate([] { fw::Terminate(); }), _beep(fw::Beep) {
    setEditable(true);
    setAllowsUndo(true);
    // A plain-text view: no rich text, rulers, find or font panels, or spell checking to turn off.
    setFont(fw::UserFixedPitchFontOfSize(0));
    _actualTextSize = font().pointSize;
    _commitedLen = 0;
}

ConsoleTextView::~ConsoleTextView() {
    if (_out) _out->setDataAvailableHandler(nullptr);
    if (_err) _err->setDataAvailableHandler(nullptr);
    _inAttr.reset();
    _outAttr.reset();
    _errAttr.reset();
    _in.reset();
    _out.reset();
    _err.reset();
}

void ConsoleTextView::setFont(const fw::Font &font) {
    TextView::setFont(font);
    const fw::Font current = this->font();
    _inAttr = fw::TextAttributes{current, fw::kBlueColor};
    _outAttr = fw::TextAttributes{current, fw::kBlackColor};
    _errAttr = fw::TextAttributes{current, fw::kRedColor};
    // Input that does not come through keyDown (paste, drop, input methods) is typed input too.
    setTypingAttributes(*_inAttr);
}

void ConsoleTextView::setInput(int in, int out, int err) {
    _in = std::make_unique<fw::FileHandle>(in);
    _out = std::make_unique<fw::FileHandle>(out);
    _err = std::make_unique<fw::FileHandle>(err);
    registerForNotifications();
}

void ConsoleTextView::registerForNotifications() {
    _err->setDataAvailableHandler([this] { gotDataOnErr(); });
    _err->waitForDataInBackgroundAndNotify();
    _out->setDataAvailableHandler([this] { gotDataOnOut(); });
    _out->waitForDataInBackgroundAndNotify();
}

void ConsoleTextView::gotDataOnOut() {
    takeOutput(*_out, _outText, _outTerminal, *_outAttr);
    _out->waitForDataInBackgroundAndNotify();
}

void ConsoleTextView::gotDataOnErr() {
    takeOutput(*_err, _errText, _errTerminal, *_errAttr);
    _err->waitForDataInBackgroundAndNotify();
}

void ConsoleTextView::takeOutput(fw::FileHandle &handle, Utf8StreamDecoder &decoder, TerminalOutput &terminal,
                                 const fw::TextAttributes &attributes) {
    std::u16string text = decoder.decode(handle.availableData());
    if (!text.empty()) appendString(std::move(text), attributes, terminal);
}

void ConsoleTextView::showHeldOutput() {
    VANTRY_ASSERT_THREAD(kMainThread, "the console view (gConsoleView)");
    // Only a stream that holds part of a character is read here, out of its turn: what that part
    // waits for can only be in its pipe already.
    if (_out && _outText.holdsBytes()) {
        takeOutput(*_out, _outText, _outTerminal, *_outAttr);
        if (_outText.holdsBytes()) appendString(_outText.flush(), *_outAttr, _outTerminal);
    }
    if (_err && _errText.holdsBytes()) {
        takeOutput(*_err, _errText, _errTerminal, *_errAttr);
        if (_errText.holdsBytes()) appendString(_errText.flush(), *_errAttr, _errTerminal);
    }
}

void ConsoleTextView::applyOutput(const std::vector<TerminalAction> &actions,
                                  const fw::TextAttributes &attributes) {
    // One layout for all of it, whatever its colors and actions: a chunk of colored lines would
    // otherwise cost one for each part.
    const GroupedEdits grouped(*this);
    // What the user typed becomes transcript, and output goes on after it; a clear before any
    // output leaves it, at the top. Either way the program gets it with the rest of the line.
    bool typedTaken = false;
    auto takeTyped = [&] {
        if (typedTaken) return;
        typedTaken = true;
        if (length() == _commitedLen) return;
        const std::u16string typed = substring({_commitedLen, length() - _commitedLen});
        noteCommittedText(typed, _commitedLen);
        _heldInput += typed;
        _outputAt = -1;
    };
    // Text for the end is gathered and appended at once: one edit of the document per chunk
    // unless carriage returns, colors or the other actions ask for more.
    std::u16string tail;
    fw::TextAttributes tailAttributes = attributes;
    auto appendTail = [&] {
        if (tail.empty()) return;
        const long at = length();
        std::u16string appended = std::move(tail);
        tail.clear();
        noteCommittedText(appended, at);
        appendAttributedString(std::move(appended), tailAttributes);
    };
    bool rang = false;
    for (const TerminalAction &action : actions) {
        if (action.kind == TerminalAction::kClear) {
            tail.clear();  // It would go at once.
            clearTranscript(typedTaken ? length() : _commitedLen);
            typedTaken = false;
            continue;
        }
        if (action.kind == TerminalAction::kBell) {
            if (!rang && _beep) _beep();  // Once for a chunk, however many bells it holds.
            rang = true;
            continue;
        }
        takeTyped();
        switch (action.kind) {
        case TerminalAction::kText: {
            const fw::TextAttributes styled = Styled(attributes, action.style);
            if (styled != tailAttributes) {
                appendTail();
                tailAttributes = styled;
            }
            std::u16string_view text = action.text;
            if (_outputAt >= 0) {
                const std::size_t stop = std::min(text.find(u'\n'), text.size());
                if (stop > 0) overwrite(text.substr(0, stop), styled);
                // A line feed ends the line where it stands, whatever of it a carriage return
                // left to overwrite: so "\r\n" is one line break.
                if (stop < text.size()) _outputAt = -1;
                text.remove_prefix(stop);
            }
            tail += text;
            break;
        }
        case TerminalAction::kLineFeed:
            _outputAt = -1;
            tail.push_back(u'\n');
            break;
        case TerminalAction::kCarriageReturn:
            appendTail();
            _outputAt = _lineStart < length() ? _lineStart : -1;
            break;
        case TerminalAction::kBack:
            appendTail();
            for (int i = 0; i < action.count; ++i) backOne();
            break;
        case TerminalAction::kEraseLine:
            appendTail();
            eraseLine(action.erase, attributes);
            break;
        default: break;
        }
    }
    takeTyped();
    appendTail();
}

void ConsoleTextView::appendString(std::u16string string, const fw::TextAttributes &attributes,
                                   TerminalOutput &terminal) {
    VANTRY_ASSERT_THREAD(kMainThread, "the console view (gConsoleView)");
    const bool followed = showsEnd();
    const fw::Range selection = selectedRange();
    // Repeated rewrites of a line make one edit; only between escape sequences, of which a
    // part may be left from the last read.
    if (terminal.betweenSequences()) string = FoldCarriageReturns(std::move(string));
    applyOutput(terminal.read(string), attributes);
    dropEarliestOutput();
    commit();
    keepSelectionAndView(selection, followed);
    if (window()) window()->orderFront();
}

void ConsoleTextView::keepSelectionAndView(fw::Range selection, bool followed) {
    // The text's own selection moves with the text as output is added and dropped; setting it
    // again would scroll to it.
    if (!followed) return;
    if (selection.length == 0) setSelectedRange({length(), 0});
    scrollToEnd();
}

void ConsoleTextView::overwrite(std::u16string_view run, const fw::TextAttributes &attributes) {
    const long over = std::min(long(run.size()), length() - _outputAt);
    // Never half a character left behind: the second half of one goes with the first.
    const long replaced = over + (insideCharacter(_outputAt + over) ? 1 : 0);
    replaceCharacters({_outputAt, replaced}, run.substr(0, std::size_t(over)), attributes);
    _outputAt += over;
    run.remove_prefix(std::size_t(over));
    if (!run.empty()) appendAttributedString(std::u16string(run), attributes);
    if (_outputAt >= length()) _outputAt = -1;
}

void ConsoleTextView::clearTranscript(long end) {
    replaceCharacters({0, end}, u"", *_outAttr);
    // The transcript starts afresh, without the line about dropped output: nothing before it is
    // left to drop.
    _commitedLen = 0;
    _lineStarts.clear();
    _origin = 0;
    _noticeLength = 0;
    _lineStart = 0;
    _outputAt = -1;
}

void ConsoleTextView::eraseLine(LineErase erase, const fw::TextAttributes &attributes) {
    // Erased characters before the output position become spaces, so that it keeps its column;
    // after it they go, as blanks at a line's end show nothing.
    const long at = outputPosition();
    const long end = length();
    switch (erase) {
    case LineErase::kToEnd:
        if (at < end) replaceCharacters({at, end - at}, u"", attributes);
        _outputAt = -1;
        break;
    case LineErase::kToStart: {
        // Up to the character at the output position, which goes too.
        long upTo = std::min(at + 1, end);
        if (insideCharacter(upTo)) ++upTo;
        replaceCharacters({_lineStart, upTo - _lineStart}, std::u16string(std::size_t(upTo - _lineStart), u' '),
                          attributes);
        break;
    }
    case LineErase::kWhole:
        replaceCharacters({_lineStart, end - _lineStart}, std::u16string(std::size_t(at - _lineStart), u' '),
                          attributes);
        _outputAt = -1;
        break;
    }
}

void ConsoleTextView::backOne() {
    long at = outputPosition();
    if (at <= _lineStart) return;
    --at;
    if (at > _lineStart && insideCharacter(at)) --at;
    _outputAt = at;
}

bool ConsoleTextView::insideCharacter(long at) const {
    if (at <= 0 || at >= length()) return false;
    const std::u16string unit = substring({at, 1});
    return !unit.empty() && unit[0] >= 0xDC00 && unit[0] <= 0xDFFF;
}

void ConsoleTextView::noteCommittedText(std::u16string_view text, long at) {
    for (std::size_t i = text.find(u'\n'); i != std::u16string_view::npos; i = text.find(u'\n', i + 1)) {
        _lineStart = at + long(i) + 1;
        _lineStarts.push_back(_lineStart + _origin);
    }
}

void ConsoleTextView::setScrollbackLines(long lines) {
    _scrollbackLines = std::max(1L, lines);
}

std::u16string ConsoleTextView::droppedOutputNotice(long lines) {
    const std::string text = "[Earlier output was dropped: the console keeps the last " + std::to_string(lines) +
                             " lines]\n";
    return std::u16string(text.begin(), text.end());
}

void ConsoleTextView::dropEarliestOutput() {
    // Whole lines go first, the oldest; a line too long to keep whole loses its start.
    long cut = _noticeLength;
    if (long(_lineStarts.size()) > _scrollbackLines) {
        cut = position(_lineStarts[_lineStarts.size() - std::size_t(_scrollbackLines) - 1]);
    }
    const long maxCharacters = _scrollbackLines * kScrollbackCharactersPerLine;
    if (length() - cut > maxCharacters) {
        const long wanted = length() - maxCharacters;
        auto next = std::lower_bound(_lineStarts.begin(), _lineStarts.end(), wanted + _origin);
        cut = next != _lineStarts.end() ? position(*next) : wanted;
        const std::u16string first = substring({cut, 1});
        if (!first.empty() && first[0] >= 0xDC00 && first[0] <= 0xDFFF) ++cut;  // Not half a character.
    }
    if (cut <= _noticeLength) return;

    replaceCharacters({_noticeLength, cut - _noticeLength}, u"", *_outAttr);
    _origin += cut - _noticeLength;
    if (_noticeLength == 0) {
        const std::u16string notice = droppedOutputNotice(_scrollbackLines);
        replaceCharacters({0, 0}, notice, fw::TextAttributes{font(), fw::kGrayColor});
        _noticeLength = long(notice.size());
        _origin -= _noticeLength;
    }
    while (!_lineStarts.empty() && position(_lineStarts.front()) <= _noticeLength) _lineStarts.pop_front();
    _lineStart = std::max(_noticeLength, _lineStart - (cut - _noticeLength));
    if (_outputAt >= 0) _outputAt = std::max(_noticeLength, _outputAt - (cut - _noticeLength));
    _commitedLen = int(std::max(long(_noticeLength), long(_commitedLen) - (cut - _noticeLength)));
}

fw::Range ConsoleTextView::rangeForUserTextChange() {
    fw::Range range = TextView::rangeForUserTextChange();
    if (range.location >= _commitedLen) return range;
    const fw::Range end{length(), 0};
    setSelectedRange(end);
    return end;
}

void ConsoleTextView::commit() {
    _commitedLen = int(length());
    // Undo must never reach back into the transcript.
    removeAllUndoActions();
}

void ConsoleTextView::keyDown(const fw::KeyEvent &event) {
    setTypingAttributes(*_inAttr);
    if (event.keyCode() == INTERRUPT_KEY_CODE) {
        if (!_studentProgramCompleted && _interrupt) _interrupt();
        return;
    }
    if (event.keyCode() == END_OF_INPUT_KEY_CODE) {
        // As in a terminal: on an empty line the end of the input; after text typed on the line,
        // that text goes to the program as it is, without a newline.
        if (_studentProgramCompleted) return;
        if (length() == _commitedLen && _heldInput.empty()) {
            if (_endOfInput) _endOfInput();
            return;
        }
        sendPending();
        return;
    }
    if (event.keyCode() == DELETE_KEY_CODE && selectedRange().location <= _commitedLen) {
        _beep();
        return;
    }
    const bool isReturn = event.keyCode() == RETURN_KEY_CODE || event.keyCode() == ENTER_KEY_CODE;
    _typingReturn = isReturn;
    TextView::keyDown(event);
    _typingReturn = false;
    if (!isReturn) return;
    if (_studentProgramCompleted) {
        _terminate();
        return;
    }
    sendPending();
}

void ConsoleTextView::didChangeText() {
    if (_typingReturn || _studentProgramCompleted) return;
    const std::u16string pending = substring({_commitedLen, length() - _commitedLen});
    const std::size_t lastLineEnd = pending.rfind(u'\n');
    if (lastLineEnd != std::u16string::npos) sendPendingUpTo(_commitedLen + long(lastLineEnd) + 1);
}

void ConsoleTextView::sendPending() { sendPendingUpTo(length()); }

void ConsoleTextView::sendPendingUpTo(long end) {
    VANTRY_ASSERT_THREAD(kMainThread, "the console view (gConsoleView)");
    const std::u16string pending = substring({_commitedLen, end - _commitedLen});
    if (_in) _in->writeData(EncodeUtf8(_heldInput + pending));
    _heldInput.clear();
    noteCommittedText(pending, _commitedLen);
    _outputAt = -1;
    _commitedLen = int(end);
    // Undo must never reach back into the transcript.
    removeAllUndoActions();
}

void ConsoleTextView::studentProgramCompleted() {
    VANTRY_ASSERT_THREAD(kMainThread, "the console view (gConsoleView)");
    showHeldOutput();
    _studentProgramCompleted = true;
    if (window()) window()->makeKeyAndOrderFront();
}

// --- Zoom, find and save -------------------------------------------------------------------------

// Zooming keeps the window's size, and the lines wrap anew to it as after any resize: the window
// stays where the user put it, and on the screen however large the text grows. Rows and columns
// are the program's to choose, through SetConsoleSize, which sizes the window to them.
void ConsoleTextView::setTextSize(double pointSize) {
    const fw::Font next = fw::UserFixedPitchFontOfSize(pointSize);
    if (next != font()) setFont(next);
}

void ConsoleTextView::textLarger() {
    setTextSize(SteppedTextSize(font().pointSize, 1));
}

void ConsoleTextView::textSmaller() {
    setTextSize(SteppedTextSize(font().pointSize, -1));
}

void ConsoleTextView::textActualSize() {
    setTextSize(_actualTextSize);
}

void ConsoleTextView::showFind() {
    showFindBar();
}

void ConsoleTextView::findNext() {
    find(true);
}

void ConsoleTextView::findPrevious() {
    find(false);
}

void ConsoleTextView::find(bool forward) {
    const std::u16string wanted = findBarText();
    if (wanted.empty()) {
        showFindBar();
        return;
    }
    // Only the selection moves: typing after a find still lands in the pending input, as
    // rangeForUserTextChange sends every edit of the transcript there.
    const fw::Range match = FindText(fw::FoldedCase(string()), fw::FoldedCase(wanted), selectedRange(), forward);
    setFindBarNotFound(match.location == fw::kNotFound);
    if (match.location == fw::kNotFound) {
        _beep();
        return;
    }
    setSelectedRange(match);
    scrollRangeToVisible(match);
}

void ConsoleTextView::save() {
    fw::Window *window = this->window();
    if (!window) return;
    fw::RunSavePanel(*window, "Save Transcript", "transcript.txt", [this, window](const std::string &path) {
        // The text as it is once the file is chosen, output that came while the dialog was open
        // included.
        const std::string failure = ReplaceFile(path, EncodeUtf8(string()));
        if (!failure.empty()) fw::ShowAlert(*window, "The transcript was not saved.", failure);
    });
}

}  // namespace vantry::console
