// SPDX-License-Identifier: Zlib
// fw::TextView over QPlainTextEdit. Qt's editor has no single hook that vetoes or moves user
// edits, so the editing keys, paste, drop, input methods and the context menu's edits are all
// turned into userEdit() calls here, and Qt's own editing is left only what cannot change text.
// May use: Qt Widgets, common/ and the framework interfaces beside it.
#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "console/framework/qt/qt_text_view.h"

namespace vantry::fw {
namespace detail {
namespace {

// Program output is appended with its line breaks as line separators inside blocks of this many
// lines: a document of one block per line costs tens of bytes a line and slows every append.
constexpr int kLinesPerBlock = 32;
// A line longer than this ends its block, so that typing after it lays out a small block instead
// of the long line again with every key.
constexpr long kLongLine = 2000;

// The document's text as the view's own: block and line separators read as line feeds. Unlike
// QTextDocument::toPlainText, no-break spaces stay what they are.
QString PlainText(QString text) {
    for (QChar &c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) c = u'\n';
    }
    return text;
}

std::u16string ToU16(const QString &text) {
    return std::u16string(reinterpret_cast<const char16_t *>(text.utf16()), std::size_t(text.size()));
}

// Line breaks of pasted or dropped text, as the view keeps them.
QString NormaliseLineBreaks(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

// Whether the key types its text, as Qt's own editors decide it.
bool TypesText(const QKeyEvent *event) {
    const QString text = event->text();
    if (text.isEmpty()) return false;
    const QChar c = text.at(0);
    if (c.category() == QChar::Other_Format) return true;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ShiftModifier | Qt::ControlModifier)) {
        return false;
    }
    return c.isPrint() || c.category() == QChar::Other_PrivateUse || c == u'\t' ||
           (c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
}

int KeyCode(const QKeyEvent *event, bool selected) {
    const bool control = (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Backspace: return kDeleteKeyCode;
    case Qt::Key_Return: return kReturnKeyCode;
    case Qt::Key_Enter: return kEnterKeyCode;
    case Qt::Key_D: return control ? kEndOfInputKeyCode : kOtherKeyCode;
    case Qt::Key_C: return control && !selected ? kInterruptKeyCode : kOtherKeyCode;
    default: return kOtherKeyCode;
    }
}

bool FromThisView(const QDropEvent *event, const QtTextView *view) {
    return event->source() == view || event->source() == view->viewport();
}

}  // namespace

QtTextView::QtTextView(TextView *owner) : owner_(owner) {
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Breaking at words would scan the rest of a line without spaces for every row it wraps
    // into: a 100,000-character line took seconds.
    setWordWrapMode(QTextOption::WrapAnywhere);
    document()->setDocumentMargin(kDocumentMargin);
    setUndoRedoEnabled(false);
    setReadOnly(true);
}

Range QtTextView::selection() const {
    QTextCursor cursor = textCursor();
    return {cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
}

void QtTextView::setSelection(Range range) {
    const long length = document()->characterCount() - 1;
    long start = std::clamp(range.location, 0L, length);
    long end = std::clamp(range.location + range.length, start, length);
    QTextCursor cursor(document());
    cursor.setPosition(int(start));
    cursor.setPosition(int(end), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

bool QtTextView::userEdit(Range wanted, const QString &text) {
    const Range before = selection();
    setSelection(wanted);
    const Range landing = owner_->rangeForUserTextChange();
    if (landing.location == kNotFound) {
        setSelection(before);
        return false;
    }
    setSelection(landing);
    QTextCursor cursor = textCursor();
    if (text.isEmpty()) {
        cursor.removeSelectedText();
    } else {
        cursor.insertText(text, typingFormat);
    }
    setTextCursor(cursor);
    ensureCursorVisible();
    owner_->didChangeText();
    return true;
}

void QtTextView::deleteRange(QTextCursor::MoveOperation extension) {
    Range range = selection();
    if (range.length == 0) {
        QTextCursor cursor = textCursor();
        cursor.movePosition(extension, QTextCursor::KeepAnchor);
        range = {std::min(cursor.anchor(), cursor.position()), std::abs(cursor.position() - cursor.anchor())};
        if (range.length == 0) return;
    }
    userEdit(range, QString());
}

namespace {

// Ctrl+Shift+C and Ctrl+Shift+V copy and paste as in a terminal, where Ctrl+C is an interrupt.
bool IsTerminalShortcut(const QKeyEvent *event, Qt::Key key) {
    return event->key() == key && (event->modifiers() & ~Qt::KeypadModifier) == (Qt::ControlModifier | Qt::ShiftModifier);
}

}  // namespace

void QtTextView::interpretKey(QKeyEvent *event) {
    event->accept();
    if (event->matches(QKeySequence::Cut)) {
        cut();
    } else if (IsTerminalShortcut(event, Qt::Key_C)) {
        copy();
    } else if (event->matches(QKeySequence::Paste) || IsTerminalShortcut(event, Qt::Key_V)) {
        paste();
    } else if (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
        deleteRange(QTextCursor::PreviousCharacter);
    } else if (event->matches(QKeySequence::Delete)) {
        deleteRange(QTextCursor::NextCharacter);
    } else if (event->matches(QKeySequence::DeleteStartOfWord)) {
        deleteRange(QTextCursor::PreviousWord);
    } else if (event->matches(QKeySequence::DeleteEndOfWord)) {
        deleteRange(QTextCursor::NextWord);
    } else if (event->matches(QKeySequence::DeleteEndOfLine)) {
        deleteRange(QTextCursor::EndOfBlock);
    } else if (event->matches(QKeySequence::DeleteCompleteLine)) {
        QTextCursor cursor = textCursor();
        cursor.movePosition(QTextCursor::StartOfBlock);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        userEdit({cursor.anchor(), cursor.position() - cursor.anchor()}, QString());
    } else if (event->matches(QKeySequence::InsertParagraphSeparator) ||
               event->matches(QKeySequence::InsertLineSeparator)) {
        userEdit(selection(), QStringLiteral("\n"));
    } else if (event->key() == Qt::Key_Direction_L || event->key() == Qt::Key_Direction_R) {
        // Qt would change the paragraph's direction, an edit of its own; a console has none.
    } else if (TypesText(event)) {
        userEdit(selection(), event->text());
    } else {
        QPlainTextEdit::keyPressEvent(event);  // Moves, selects, copies, undoes, or passes it on.
    }
}

void QtTextView::keyPressEvent(QKeyEvent *event) {
    NativeKeyEvent native{event};
    owner_->keyDown(KeyEvent(KeyCode(event, textCursor().hasSelection()), &native));
}

void QtTextView::inputMethodEvent(QInputMethodEvent *event) {
    const bool edits = !event->commitString().isEmpty() || !event->preeditString().isEmpty() ||
                       event->replacementLength() > 0;
    if (!edits) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    const Range before = selection();
    const Range landing = owner_->rangeForUserTextChange();
    if (landing.location == kNotFound) {
        event->ignore();
        return;
    }
    // Text the input method replaces around the caret must be editable too; if it is not, only
    // the new text goes in, where the view put the caret.
    int replacementStart = 0, replacementLength = 0;
    if (event->replacementLength() > 0 && landing == before) {
        const Range replaced{textCursor().position() + event->replacementStart(), event->replacementLength()};
        setSelection(replaced);
        const bool allowed = owner_->rangeForUserTextChange() == replaced;
        setSelection(allowed ? before : selection());
        if (allowed) {
            replacementStart = event->replacementStart();
            replacementLength = event->replacementLength();
        }
    }
    QInputMethodEvent forwarded(event->preeditString(), event->attributes());
    forwarded.setCommitString(event->commitString(), replacementStart, replacementLength);
    setCurrentCharFormat(typingFormat);
    QPlainTextEdit::inputMethodEvent(&forwarded);
    event->setAccepted(forwarded.isAccepted());
    if (!event->commitString().isEmpty()) owner_->didChangeText();
}

void QtTextView::insertFromMimeData(const QMimeData *source) {
    if (!source || !source->hasText()) return;
    userEdit(selection(), NormaliseLineBreaks(source->text()));
}

QMimeData *QtTextView::createMimeDataFromSelection() const {
    auto *data = new QMimeData;
    data->setText(PlainText(textCursor().selectedText()));
    return data;
}

void QtTextView::cut() {
    const Range range = selection();
    if (range.length == 0) return;
    copy();
    userEdit(range, QString());
}

void QtTextView::copy() {
    QPlainTextEdit::copy();
}

void QtTextView::paste() {
    QPlainTextEdit::paste();  // Lands in insertFromMimeData.
}

void QtTextView::selectAll() {
    QPlainTextEdit::selectAll();
}

void QtTextView::deleteSelection() {
    const Range range = selection();
    if (range.length > 0) userEdit(range, QString());
}

QMenu *QtTextView::makeContextMenu(const QPoint &position) {
    QMenu *menu = createStandardContextMenu(position);
    for (QAction *action : menu->actions()) {
        void (QtTextView::*slot)() = nullptr;
        if (action->objectName() == QLatin1String("edit-cut")) slot = &QtTextView::cut;
        if (action->objectName() == QLatin1String("edit-paste")) slot = &QtTextView::paste;
        if (action->objectName() == QLatin1String("edit-delete")) slot = &QtTextView::deleteSelection;
        if (slot) {
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, slot);
        }
    }
    return menu;
}

void QtTextView::contextMenuEvent(QContextMenuEvent *event) {
    QMenu *menu = makeContextMenu(event->pos());
    menu->exec(event->globalPos());
    delete menu;
}

// A drag that starts on the selection carries a copy: a move would delete the dragged text
// wherever it lies, transcript included, once dropped elsewhere.
void QtTextView::mousePressEvent(QMouseEvent *event) {
    QTextCursor cursor = textCursor();
    if (event->button() == Qt::LeftButton && cursor.hasSelection() && !draggingOut_) {
        const int at = cursorForPosition(event->position().toPoint()).position();
        if (at >= cursor.selectionStart() && at <= cursor.selectionEnd()) {
            draggingOut_ = true;
            savedInteraction_ = textInteractionFlags();
            setTextInteractionFlags(savedInteraction_ & ~Qt::TextEditable);
        }
    }
    QPlainTextEdit::mousePressEvent(event);
}

void QtTextView::mouseMoveEvent(QMouseEvent *event) {
    QPlainTextEdit::mouseMoveEvent(event);
    if (draggingOut_ && !(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
        restoreInteraction();  // A drag ran and has ended; its drop ate the release.
    }
}

void QtTextView::mouseReleaseEvent(QMouseEvent *event) {
    QPlainTextEdit::mouseReleaseEvent(event);
    restoreInteraction();
}

void QtTextView::restoreInteraction() {
    if (!draggingOut_) return;
    draggingOut_ = false;
    setTextInteractionFlags(savedInteraction_);
}

void QtTextView::dragEnterEvent(QDragEnterEvent *event) {
    if (!FromThisView(event, this)) {
        QPlainTextEdit::dragEnterEvent(event);
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void QtTextView::dragMoveEvent(QDragMoveEvent *event) {
    if (!FromThisView(event, this)) {
        QPlainTextEdit::dragMoveEvent(event);
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void QtTextView::dropEvent(QDropEvent *event) {
    if (!FromThisView(event, this)) {
        QPlainTextEdit::dropEvent(event);  // Lands in insertFromMimeData at the drop point.
        return;
    }
    setTextCursor(cursorForPosition(event->position().toPoint()));
    insertFromMimeData(event->mimeData());
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

// Ctrl with the wheel sizes the text, a step a notch (120 eighths of a degree), the small turns
// of a touchpad adding up to notches; Qt's own zoom would size the widget's font, which the text's
// formats override, and only while the view is read-only.
void QtTextView::wheelEvent(QWheelEvent *event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QPlainTextEdit::wheelEvent(event);
        return;
    }
    event->accept();
    wheelZoom_ += event->angleDelta().y();
    for (; wheelZoom_ >= 120; wheelZoom_ -= 120) owner_->textLarger();
    for (; wheelZoom_ <= -120; wheelZoom_ += 120) owner_->textSmaller();
}

void QtTextView::resizeEvent(QResizeEvent *event) {
    QPlainTextEdit::resizeEvent(event);
    if (findBar && !findBar->isHidden()) placeFindBar();
}

void QtTextView::appendText(std::u16string &text, const QTextCharFormat &format) {
    QTextDocument *document = this->document();
    if (document->blockCount() != blockCountAfterAppend_) {
        linesInLastBlock_ = 0;  // Someone else began a block since: count afresh.
        charsInLastLine_ = 0;
    }
    for (char16_t &c : text) {
        if (c != u'\n') {
            ++charsInLastLine_;
            continue;
        }
        if (++linesInLastBlock_ < kLinesPerBlock && charsInLastLine_ <= kLongLine) {
            c = QChar::LineSeparator;
        } else {
            linesInLastBlock_ = 0;
        }
        charsInLastLine_ = 0;
    }
    const bool undo = document->isUndoRedoEnabled();
    if (undo) document->setUndoRedoEnabled(false);
    QTextCursor end(document);
    end.movePosition(QTextCursor::End);
    end.insertText(QString::fromRawData(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size())), format);
    if (undo) document->setUndoRedoEnabled(true);
    blockCountAfterAppend_ = document->blockCount();
}

void QtTextView::replaceText(Range range, std::u16string_view text, const QTextCharFormat &format) {
    QTextDocument *document = this->document();
    const bool counted = document->blockCount() == blockCountAfterAppend_;
    const bool undo = document->isUndoRedoEnabled();
    if (undo) document->setUndoRedoEnabled(false);
    const long length = document->characterCount() - 1;
    QTextCursor cursor(document);
    cursor.setPosition(int(std::clamp(range.location, 0L, length)));
    cursor.setPosition(int(std::clamp(range.end(), range.location, length)), QTextCursor::KeepAnchor);
    if (text.empty()) {
        cursor.removeSelectedText();
    } else {
        cursor.insertText(QString::fromRawData(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size())),
                          format);
    }
    if (undo) document->setUndoRedoEnabled(true);
    if (counted) blockCountAfterAppend_ = document->blockCount();  // Still the same last block.
}

QTextCharFormat QtTextView::format(const TextAttributes &attributes) {
    constexpr std::size_t kKept = 8;
    for (const auto &[kept, format] : formats_) {
        if (kept == attributes) return format;
    }
    if (formats_.size() < kKept) return formats_.emplace_back(attributes, ToCharFormat(attributes)).second;
    auto &replaced = formats_[nextFormat_];
    nextFormat_ = (nextFormat_ + 1) % kKept;
    replaced = {attributes, ToCharFormat(attributes)};
    return replaced.second;
}

void QtTextView::beginEdits() {
    // Undo stays off throughout, rather than off and on again around each edit.
    QTextDocument *document = this->document();
    undoAfterEdits_ = document->isUndoRedoEnabled();
    if (undoAfterEdits_) document->setUndoRedoEnabled(false);
    edits_ = QTextCursor(document);
    edits_.beginEditBlock();
}

void QtTextView::endEdits() {
    edits_.endEditBlock();
    edits_ = QTextCursor();
    if (undoAfterEdits_) document()->setUndoRedoEnabled(true);
}

}  // namespace detail

// --- TextView ------------------------------------------------------------------------------------

TextView::TextView(PointRect frame) : impl_(new detail::QtTextView(this)) {
    impl_->resize(int(std::ceil(frame.width - 1e-3)), int(std::ceil(frame.height - 1e-3)));
    setTypingAttributes({font(), kBlackColor});
}

TextView::~TextView() {
    if (window_ && window_->native()->contentView == this) window_->native()->contentView = nullptr;
    delete impl_;
}

void TextView::keyDown(const KeyEvent &event) {
    if (event.native()) impl_->interpretKey(event.native()->event);
}

Range TextView::rangeForUserTextChange() {
    if (!impl_->editable) return {kNotFound, 0};
    return impl_->selection();
}

void TextView::setFont(const Font &font) {
    // What the user was reading: the first character of the top line, and whether the insertion
    // point was in sight. QPlainTextEdit keeps the number of the top line within its block, and a
    // block holds many lines here: left alone, the view would keep the number, not the text.
    // (Half a line down: the top line may start a fraction of a pixel below the edge.)
    const int top = impl_->cursorForPosition(QPoint(0, impl_->fontMetrics().height() / 2)).position();
    const bool caretShown = impl_->viewport()->rect().intersects(impl_->cursorRect());

    const QFont qfont = detail::ToQFont(font);
    impl_->setFont(qfont);
    // Tab stops every 8 characters, as in a terminal, so that tab-separated columns line up.
    impl_->setTabStopDistance(8 * QFontMetricsF(qfont).horizontalAdvance(QLatin1Char(' ')));
    QTextDocument *document = impl_->document();
    const bool undo = document->isUndoRedoEnabled();
    if (undo) document->setUndoRedoEnabled(false);
    QTextCursor all(document);
    all.select(QTextCursor::Document);
    QTextCharFormat format;
    format.setFont(qfont);
    all.mergeCharFormat(format);
    if (undo) document->setUndoRedoEnabled(true);
    TextAttributes typing = impl_->typingAttributes;
    typing.font = font;
    setTypingAttributes(typing);

    // The scroll bar counts the lines of the layout, the blocks' as the view knows them: the
    // reading line's block is laid out at the new size, and the bar goes to that line.
    const QTextBlock block = document->findBlock(top);
    document->documentLayout()->blockBoundingRect(block);
    const QTextLine line = block.layout()->lineForTextPosition(top - block.position());
    impl_->verticalScrollBar()->setValue(block.firstLineNumber() + (line.isValid() ? line.lineNumber() : 0));
    if (caretShown) impl_->ensureCursorVisible();
}

Font TextView::font() const {
    return detail::FromQFont(impl_->font());
}

void TextView::setEditable(bool editable) {
    impl_->editable = editable;
    impl_->setReadOnly(!editable);
}

void TextView::setAllowsUndo(bool allowsUndo) {
    impl_->setUndoRedoEnabled(allowsUndo);
}

void TextView::removeAllUndoActions() {
    impl_->document()->clearUndoRedoStacks();
}

long TextView::length() const {
    return impl_->document()->characterCount() - 1;
}

std::u16string TextView::string() const {
    return substring({0, length()});
}

std::u16string TextView::substring(Range range) const {
    const long length = this->length();
    const long start = std::clamp(range.location, 0L, length);
    const long end = std::clamp(range.location + range.length, start, length);
    QTextCursor cursor(impl_->document());
    cursor.setPosition(int(start));
    cursor.setPosition(int(end), QTextCursor::KeepAnchor);
    return detail::ToU16(detail::PlainText(cursor.selectedText()));
}

void TextView::appendAttributedString(std::u16string text, const TextAttributes &attributes) {
    impl_->appendText(text, impl_->format(attributes));
}

void TextView::replaceCharacters(Range range, std::u16string_view text, const TextAttributes &attributes) {
    impl_->replaceText(range, text, impl_->format(attributes));
}

TextView::GroupedEdits::GroupedEdits(TextView &view) : view_(view) {
    view_.impl_->beginEdits();
}

TextView::GroupedEdits::~GroupedEdits() {
    view_.impl_->endEdits();
}

Range TextView::selectedRange() const {
    return impl_->selection();
}

void TextView::setSelectedRange(Range range) {
    impl_->setSelection(range);
}

void TextView::scrollRangeToVisible(Range range) {
    if (range == impl_->selection()) {
        impl_->ensureCursorVisible();
        return;
    }
    const QTextCursor kept = impl_->textCursor();
    impl_->setSelection({range.end(), 0});
    impl_->ensureCursorVisible();
    impl_->setTextCursor(kept);
}

bool TextView::showsEnd() const {
    const QScrollBar *bar = impl_->verticalScrollBar();
    return bar->value() >= bar->maximum();
}

void TextView::scrollToEnd() {
    QScrollBar *bar = impl_->verticalScrollBar();
    bar->setValue(bar->maximum());
}

void TextView::setTypingAttributes(const TextAttributes &attributes) {
    impl_->typingAttributes = attributes;
    impl_->typingFormat = detail::ToCharFormat(attributes);
}


void TextView::cut() {
    impl_->cut();
}

void TextView::copy() {
    impl_->copy();
}

void TextView::paste() {
    impl_->paste();
}

void TextView::selectAll() {
    impl_->selectAll();
}

}  // namespace vantry::fw
