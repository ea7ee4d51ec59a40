// ConsoleTextView's text handling: committed and pending text, program output arriving through the
// pipes, and typed lines sent on Return. Its window and sizing are in console_window.cpp.
// May use: common/, errors/, strings/ and the framework (console/framework/); never graphics/ or sound/.
#include "console/console_text_view.h"

#include "console/framework/framework_app.h"
#include "common/mac_roman.h"

namespace vantry::console {

ConsoleTextView::ConsoleTextView(fw::Rect frame)
    : TextView(frame), _terminate([] { fw::Terminate(); }), _beep(fw::Beep) {
    setEditable(true);
    setAllowsUndo(true);
    // A plain-text view: no rich text, rulers, find or font panels, or spell checking to turn off.
    setFont(fw::UserFixedPitchFontOfSize(0));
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
    appendString(DecodeMacRoman(_out->availableData()), *_outAttr);
    _out->waitForDataInBackgroundAndNotify();
}

void ConsoleTextView::gotDataOnErr() {
    appendString(DecodeMacRoman(_err->availableData()), *_errAttr);
    _err->waitForDataInBackgroundAndNotify();
}

void ConsoleTextView::appendString(std::u16string string, const fw::TextAttributes &attributes) {
    appendAttributedString(std::move(string), attributes);
    const fw::Range end{length(), 0};
    setSelectedRange(end);
    scrollRangeToVisible(end);
    commit();
    if (window()) window()->orderFront();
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
    if (event.keyCode() == DELETE_KEY_CODE && selectedRange().location <= _commitedLen) {
        _beep();
        return;
    }
    TextView::keyDown(event);
    if (event.keyCode() != RETURN_KEY_CODE && event.keyCode() != ENTER_KEY_CODE) return;
    if (_studentProgramCompleted) {
        _terminate();
        return;
    }
    const std::u16string pending = substring({_commitedLen, length() - _commitedLen});
    if (_in) _in->writeData(EncodeMacRoman(pending));
    commit();
}

void ConsoleTextView::studentProgramCompleted() {
    _studentProgramCompleted = true;
    if (window()) window()->makeKeyAndOrderFront();
}

}  // namespace vantry::console
