// SPDX-License-Identifier: Zlib
// The text view's find bar over Qt: a field, Previous and Next, a "Not found" note and Done, in
// the view's bottom margin; and the case folding that finding compares with. What a search finds
// is the owner's (fw::TextView's findNext and findPrevious); the bar only asks for it.
// May use: Qt Widgets, common/ and the framework interfaces beside it.
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "console/framework/qt/qt_text_view.h"

namespace vantry::fw {
namespace detail {
namespace {

// The field's keys: the bar's Return, Shift+Return and Escape; every other key edits the field,
// never the view's text.
class FindField : public QLineEdit {
public:
    FindField(QtTextView *view, QWidget *parent) : QLineEdit(parent), view_(view) {}

protected:
    void keyPressEvent(QKeyEvent *event) override {
        const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            if (modifiers == Qt::NoModifier) view_->findNext();
            if (modifiers == Qt::ShiftModifier) view_->findPrevious();
            event->accept();
        } else if (event->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) {
            view_->hideFindBar();
            event->accept();
        } else if (event->matches(QKeySequence::Copy) && !hasSelectedText() && view_->textCursor().hasSelection()) {
            // Copy with nothing selected in the field copies the match, which the view shows
            // selected while the keyboard stays here for the next search.
            view_->copy();
            event->accept();
        } else {
            QLineEdit::keyPressEvent(event);
        }
    }

private:
    QtTextView *view_;
};

// A button that leaves the keyboard in the field.
QPushButton *BarButton(const QString &title, QWidget *parent) {
    auto *button = new QPushButton(title, parent);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

QtFindBar::QtFindBar(QtTextView *view) : QFrame(view), field(new FindField(view, this)), notFound(new QLabel(this)) {
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    field->setPlaceholderText(QStringLiteral("Text to find"));
    field->setMinimumWidth(200);
    notFound->setText(QStringLiteral("Not found"));
    QPalette palette = notFound->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    notFound->setPalette(palette);
    notFound->hide();
    QPushButton *previous = BarButton(QStringLiteral("Previous"), this);
    QPushButton *next = BarButton(QStringLiteral("Next"), this);
    QPushButton *done = BarButton(QStringLiteral("Done"), this);
    layout->addWidget(new QLabel(QStringLiteral("Find:"), this));
    layout->addWidget(field, 1);
    layout->addWidget(previous);
    layout->addWidget(next);
    layout->addWidget(notFound);
    layout->addStretch(1);
    layout->addWidget(done);
    connect(previous, &QPushButton::clicked, view, &QtTextView::findPrevious);
    connect(next, &QPushButton::clicked, view, &QtTextView::findNext);
    connect(done, &QPushButton::clicked, view, &QtTextView::hideFindBar);
    connect(field, &QLineEdit::textEdited, notFound, &QLabel::hide);
    hide();
}

void QtTextView::showFindBar() {
    if (!findBar) findBar = new QtFindBar(this);
    if (findBar->isHidden()) {
        // The view keeps showing the end of the text, if it did, above the bar.
        QScrollBar *bar = verticalScrollBar();
        const bool atEnd = bar->value() == bar->maximum();
        findBar->notFound->hide();
        findBar->show();
        placeFindBar();
        if (atEnd) bar->setValue(bar->maximum());
    }
    findBar->field->setFocus(Qt::ShortcutFocusReason);
    findBar->field->selectAll();
}

void QtTextView::hideFindBar() {
    if (!findBar) return;
    findBar->hide();
    placeFindBar();
    setFocus(Qt::OtherFocusReason);
}

void QtTextView::placeFindBar() {
    const bool shown = findBar && !findBar->isHidden();
    const int height = shown ? findBar->sizeHint().height() : 0;
    setViewportMargins(0, 0, 0, height);
    if (shown) {
        const QRect text = viewport()->geometry();
        findBar->setGeometry(text.left(), text.bottom() + 1, text.width(), height);
    }
}

}  // namespace detail

std::u16string FoldedCase(std::u16string_view text) {
    std::u16string folded(text);
    for (char16_t &c : folded) {
        if (QChar::isSurrogate(c)) continue;  // Half a character has no case of its own.
        const char32_t fold = QChar::toCaseFolded(char32_t(c));
        if (fold <= 0xFFFF) c = char16_t(fold);
    }
    return folded;
}

// --- TextView's find bar -------------------------------------------------------------------------

void TextView::showFindBar() {
    impl_->showFindBar();
}

void TextView::hideFindBar() {
    impl_->hideFindBar();
}

bool TextView::findBarShown() const {
    return impl_->findBar && !impl_->findBar->isHidden();
}

std::u16string TextView::findBarText() const {
    if (!impl_->findBar) return {};
    const QString text = impl_->findBar->field->text();
    return std::u16string(reinterpret_cast<const char16_t *>(text.utf16()), std::size_t(text.size()));
}

void TextView::setFindBarNotFound(bool notFound) {
    if (impl_->findBar) impl_->findBar->notFound->setVisible(notFound);
}

}  // namespace vantry::fw
