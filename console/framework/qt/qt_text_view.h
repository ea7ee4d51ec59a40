// SPDX-License-Identifier: Zlib
// The Qt widgets behind fw::Window and fw::TextView, for the platform layer's own sources and for
// tests that drive the widgets. Nothing above the platform layer includes this.
// May use: Qt Widgets, common/ and the framework interfaces beside it.
#pragma once

#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTextCharFormat>
#include <functional>
#include <utility>
#include <vector>

#include "console/framework/framework_ui.h"

class QLabel;
class QLineEdit;
class QMenu;

namespace vantry::fw::detail {

struct NativeKeyEvent {
    QKeyEvent *event;
};

QFont ToQFont(const Font &font);
Font FromQFont(const QFont &font);
QTextCharFormat ToCharFormat(const TextAttributes &attributes);

// Space between the view's edges and its text, on every side.
inline constexpr double kDocumentMargin = 4;

class QtWindow : public QMainWindow {
public:
    explicit QtWindow(unsigned styleMask);

    unsigned styleMask;
    bool hasMenuBar = false;
    TextView *contentView = nullptr;  // Owned.
    std::function<void()> closeRequestHandler;

protected:
    void closeEvent(QCloseEvent *event) override;
};

class QtTextView;

// The find bar, a strip along the bottom of its view, outside the text (in the view's bottom
// margin), so that no match is ever hidden under it. Its field's keys are in qt_find_bar.cpp.
class QtFindBar : public QFrame {
public:
    explicit QtFindBar(QtTextView *view);

    QLineEdit *field;
    QLabel *notFound;
};

// The editor under fw::TextView. Every user edit goes through userEdit(), which asks the owner's
// rangeForUserTextChange() where it may land; Qt's own editing only ever sees navigation,
// selection, copy and undo.
class QtTextView : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit QtTextView(TextView *owner);

    TextView *owner() const { return owner_; }
    bool editable = false;
    QTextCharFormat typingFormat;
    TextAttributes typingAttributes;

    // The key's usual effect: the base class's keyDown.
    void interpretKey(QKeyEvent *event);
    // Replaces `wanted` with `text`, where rangeForUserTextChange() lets it land. Returns false
    // when the view refused the edit.
    bool userEdit(Range wanted, const QString &text);
    void setSelection(Range range);
    Range selection() const;

    void appendText(std::u16string &text, const QTextCharFormat &format);
    void replaceText(Range range, std::u16string_view text, const QTextCharFormat &format);
    // The format of text in these attributes; the last few are kept, as output takes turns
    // between a handful of them.
    QTextCharFormat format(const TextAttributes &attributes);
    // Appends and replacements between the two reach the layout as one edit, at the end.
    void beginEdits();
    void endEdits();

    // The context menu, with its edits routed through the guarded slots.
    QMenu *makeContextMenu(const QPoint &position);

    void insertFromMimeData(const QMimeData *source) override;

    // Made when first shown, then kept with its text while hidden.
    QtFindBar *findBar = nullptr;
    void showFindBar();
    void hideFindBar();

public slots:
    // The Edit menu reaches these by name.
    void cut();
    void copy();
    void paste();
    void selectAll();
    void deleteSelection();
    // And these the View, Edit and File menus: the owner's, as fw::TextView names them.
    void textLarger() { owner_->textLarger(); }
    void textSmaller() { owner_->textSmaller(); }
    void textActualSize() { owner_->textActualSize(); }
    void showFind() { owner_->showFind(); }
    void findNext() { owner_->findNext(); }
    void findPrevious() { owner_->findPrevious(); }
    void save() { owner_->save(); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    QMimeData *createMimeDataFromSelection() const override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void deleteRange(QTextCursor::MoveOperation extension);
    void restoreInteraction();
    // The find bar in the bottom margin, which is its height while it shows.
    void placeFindBar();

    TextView *owner_;
    int linesInLastBlock_ = 0;
    long charsInLastLine_ = 0;
    int blockCountAfterAppend_ = -1;
    std::vector<std::pair<TextAttributes, QTextCharFormat>> formats_;
    std::size_t nextFormat_ = 0;
    QTextCursor edits_;  // While edits are gathered.
    bool undoAfterEdits_ = false;
    bool draggingOut_ = false;
    Qt::TextInteractionFlags savedInteraction_;
    int wheelZoom_ = 0;  // Ctrl with the wheel turned since the last step, in eighths of a degree.
};

}  // namespace vantry::fw::detail
