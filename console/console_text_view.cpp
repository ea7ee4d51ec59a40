// SPDX-License-Identifier: Zlib
// ConsoleTextView's text handling: committed and pending text, program output arriving through the
// pipes, typed lines sent on Return, and the user's zoom, find and save. Its window and sizing are
// in console_window.cpp.
// May use: common/, errors/, strings/ and the framework (console/framework/); never graphics/ or sound/.
#include "console/console_text_view.h"

#include <algorithm>

#include "common/replace_file.h"
#include "console/carriage_returns.h"
#include "console/framework/framework_app.h"
#include "console/text_search.h"
#include "console/text_size.h"

namespace vantry::console {

ConsoleTextView::ConsoleTextView(fw::Rect frame)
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
    takeOutput(*_out, _outText, *_outAttr);
    _out->waitForDataInBackgroundAndNotify();
}

void ConsoleTextView::gotDataOnErr() {
    takeOutput(*_err, _errText, *_errAttr);
    _err->waitForDataInBackgroundAndNotify();
}

void ConsoleTextView::takeOutput(fw::FileHandle &handle, Utf8StreamDecoder &decoder,
                                 const fw::TextAttributes &attributes) {
    std::u16string text = decoder.decode(handle.availableData());
    if (!text.empty()) appendString(std::move(text), attributes);
}

void ConsoleTextView::showHeldOutput() {
    // Only a stream that holds part of a character is read here, out of its turn: what that part
    // waits for can only be in its pipe already.
    if (_out && _outText.holdsBytes()) {
        takeOutput(*_out, _outText, *_outAttr);
        if (_outText.holdsBytes()) appendString(_outText.flush(), *_outAttr);
    }
    if (_err && _errText.holdsBytes()) {
        takeOutput(*_err, _errText, *_errAttr);
        if (_errText.holdsBytes()) appendString(_errText.flush(), *_errAttr);
    }
}

void ConsoleTextView::appendString(std::u16string string, const fw::TextAttributes &attributes) {
    const bool followed = showsEnd();
    const fw::Range selection = selectedRange();
    if (length() > _commitedLen) {
        // What the user typed becomes transcript, and output goes on after it; the program
        // gets it with the rest of the line.
        const std::u16string typed = substring({_commitedLen, length() - _commitedLen});
        noteCommittedText(typed, _commitedLen);
        _heldInput += typed;
        _outputAt = -1;
    }
    // Text for the end is gathered and appended at once: one edit of the document per chunk
    // unless carriage returns ask for more, and repeated rewrites of a line make one.
    string = FoldCarriageReturns(std::move(string));
    const std::u16string_view text(string);
    std::u16string tail;
    auto appendTail = [&] {
        if (tail.empty()) return;
        const long at = length();
        std::u16string appended = std::move(tail);
        tail.clear();
        noteCommittedText(appended, at);
        appendAttributedString(std::move(appended), attributes);
    };
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t stop = std::min(text.find_first_of(u"\r\n", at), text.size());
        const std::u16string_view run = text.substr(at, stop - at);
        if (_outputAt >= 0) {
            overwrite(run, attributes);
        } else {
            tail += run;
        }
        if (stop == text.size()) break;
        if (text[stop] == u'\r') {
            appendTail();
            _outputAt = _lineStart < length() ? _lineStart : -1;
        } else {
            // A line feed ends the line where it stands, whatever of it a carriage return left
            // to overwrite: so "\r\n" is one line break.
            _outputAt = -1;
            tail.push_back(u'\n');
        }
        at = stop + 1;
    }
    appendTail();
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
    replaceCharacters({_outputAt, over}, run.substr(0, std::size_t(over)), attributes);
    _outputAt += over;
    run.remove_prefix(std::size_t(over));
    if (!run.empty()) appendAttributedString(std::u16string(run), attributes);
    if (_outputAt >= length()) _outputAt = -1;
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
