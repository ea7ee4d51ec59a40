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

public slots:
    // The Edit menu reaches these by name.
    void cut();
    void copy();
    void paste();
    void selectAll();
    void deleteSelection();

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

private:
    void deleteRange(QTextCursor::MoveOperation extension);
    void restoreInteraction();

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
};

}  // namespace vantry::fw::detail
