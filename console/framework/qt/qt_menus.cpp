// SPDX-License-Identifier: Zlib
// Menus and the about box over Qt. The menu bar sits in the console window; every entry's
// key works from any window of the application.
// May use: Qt Widgets, common/ and the framework interfaces beside it.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "console/framework/framework_app.h"
#include "console/framework/qt/qt_menus.h"

namespace vantry::fw {

class Menu : public QMenu {
public:
    using QMenu::QMenu;

protected:
    // Escape closes the menu and leaves the menu bar with the keyboard, in Qt's way of walking
    // the menus with the arrow keys; here it hands the keyboard back to where it was before,
    // as the menu bar's own Escape does.
    void keyPressEvent(QKeyEvent *event) override {
        QMenu::keyPressEvent(event);
        if (event->key() != Qt::Key_Escape) return;
        if (auto *bar = qobject_cast<QMenuBar *>(QApplication::focusWidget())) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(bar, &escape);
        }
    }
};

struct MenuItem : public QAction {
    using QAction::QAction;
    std::function<void()> target;
};

namespace {

std::vector<Menu *> menuBarMenus;   // In menu bar order.
QPointer<QMainWindow> menuWindow;  // Where the menu bar lives, once it exists.
// A shortcut only works while a widget it belongs to is shown: every entry with a key also
// belongs to these windows, which may be shown while the menu bar's window is not.
std::vector<MenuItem *> keyedItems;
std::vector<QPointer<QWidget>> keyWindows;

// The view focused in the menu bar's window, shown or not.
QWidget *MenuWindowView() {
    if (!menuWindow) return nullptr;
    return menuWindow->focusWidget() ? menuWindow->focusWidget() : menuWindow->centralWidget();
}

bool Handles(const QWidget *widget, const QByteArray &slot) {
    return widget->metaObject()->indexOfMethod(slot + "()") >= 0;
}

// The widget itself or the nearest around it that has the slot: a find bar's field takes its own
// Copy and Paste, and leaves Find Next and Zoom In to its view.
QWidget *Handler(QWidget *widget, const QByteArray &slot) {
    for (; widget; widget = widget->isWindow() ? nullptr : widget->parentWidget()) {
        if (Handles(widget, slot)) return widget;
    }
    return nullptr;
}

// The widget an action goes to: the focused one's handler, or, from a window that has none (one
// that takes no text), the handler in the menu bar window.
QWidget *TextTarget(const QByteArray &slot) {
    if (QWidget *target = Handler(QApplication::focusWidget(), slot)) return target;
    return Handler(MenuWindowView(), slot);
}

// The standard actions: what an entry with no target of its own does.
void SendStandardAction(const QString &action) {
    if (action == "terminate:") {
        Terminate();
    } else if (action == "hide:") {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->isVisible()) window->showMinimized();
        }
    } else {
        // "cut:" -> the focused view's cut() slot, and so on; views without it ignore it.
        const QByteArray slot = action.chopped(1).toLatin1();
        if (QWidget *target = TextTarget(slot)) QMetaObject::invokeMethod(target, slot.constData());
    }
}

// What an entry's key stands for (framework_app.h): Ctrl with it, and the keys a keyboard offers
// for the same. The keypad's keys need none of their own: a key that matches nothing with the
// keypad's modifier is tried without it.
QList<QKeySequence> KeySequences(const std::string &key) {
    const QChar c = QChar(key[0]);
    if (c == u'+') return {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)};
    const Qt::Key code = Qt::Key(c.toUpper().unicode());
    if (c.isUpper()) {
        QList<QKeySequence> keys{QKeySequence(Qt::CTRL | Qt::SHIFT | code)};
        if (c == u'G') keys.append(QKeySequence(Qt::SHIFT | Qt::Key_F3));
        return keys;
    }
    QList<QKeySequence> keys{QKeySequence(Qt::CTRL | code)};
    if (c == u'g') keys.append(QKeySequence(Qt::Key_F3));
    return keys;
}

MenuItem *NewItem(Menu *menu, const std::string &title, const std::string &key) {
    auto *item = new MenuItem(QString::fromStdString(title), menu);
    if (!key.empty()) {
        item->setShortcuts(KeySequences(key));
        item->setShortcutContext(Qt::ApplicationShortcut);
        keyedItems.push_back(item);
        for (const QPointer<QWidget> &window : keyWindows) {
            if (window) window->addAction(item);
        }
    }
    QObject::connect(item, &QAction::triggered, item, [item] {
        if (item->target) item->target();
    });
    menu->addAction(item);
    return item;
}

}  // namespace

Menu *NewMenu(const std::string &title) {
    return new Menu(QString::fromStdString(title));
}

MenuItem *AddItem(Menu *menu, const std::string &title, const std::string &action, const std::string &key) {
    MenuItem *item = NewItem(menu, title, key);
    QString name = QString::fromStdString(action);
    item->target = [name] { SendStandardAction(name); };
    return item;
}

MenuItem *AddItem(Menu *menu, const std::string &title, std::function<void()> target, const std::string &key) {
    MenuItem *item = NewItem(menu, title, key);
    item->target = std::move(target);
    return item;
}

void AddSeparator(Menu *menu) {
    menu->addSeparator();
}

MenuItem *ItemAt(Menu *menu, int index) {
    QList<QAction *> actions = menu->actions();
    return index >= 0 && index < actions.size() ? dynamic_cast<MenuItem *>(actions[index]) : nullptr;
}

std::string Title(MenuItem *item) {
    return item->text().toStdString();
}

void SetTitle(MenuItem *item, const std::string &title) {
    item->setText(QString::fromStdString(title));
}

void SetTarget(MenuItem *item, std::function<void()> target) {
    item->target = std::move(target);
}

void AddToMenuBar(Menu *menu) {
    menuBarMenus.push_back(menu);
    if (menuWindow) {
        menuWindow->menuBar()->addMenu(menu);
    }
}

void ShowAboutPanel(const std::string &version) {
    auto *box = new QMessageBox(QMessageBox::Information, "About " + QApplication::applicationName(),
                                QApplication::applicationName(), QMessageBox::Ok);
    box->setInformativeText(QString::fromStdString(version));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // A message box is modal unless told otherwise; the console keeps working while this is open.
    box->setWindowModality(Qt::NonModal);
    box->show();
}

namespace qt {

void PlaceMenuBar(QMainWindow *window) {
    if (menuWindow) return;
    menuWindow = window;
    for (Menu *menu : menuBarMenus) {
        window->menuBar()->addMenu(menu);
    }
}

}  // namespace qt

namespace {

// A key typed in a window that takes no text of its own goes to the view with the keyboard focus
// in the window with the menu bar, as if typed there. False when there is none yet.
bool SendKeyToMenuWindow(const QKeyEvent *event) {
    QWidget *target = MenuWindowView();
    if (!target) return false;
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->nativeScanCode(), event->nativeVirtualKey(),
                   event->nativeModifiers(), event->text(), event->isAutoRepeat(), ushort(event->count()));
    QCoreApplication::sendEvent(target, &copy);
    return true;
}

// Watches the key presses of one such window: they reach it only when no shortcut took them,
// and go on to the menu window unless the window keeps its keys.
class KeyForwarder final : public QObject {
public:
    KeyForwarder(QObject *window, std::function<bool()> keepsItsKeys)
        : QObject(window), keepsItsKeys_(std::move(keepsItsKeys)) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() != QEvent::KeyPress || (keepsItsKeys_ && keepsItsKeys_())) return false;
        return SendKeyToMenuWindow(static_cast<QKeyEvent *>(event));
    }

private:
    std::function<bool()> keepsItsKeys_;
};

}  // namespace

void ShareKeyboardWithMenuWindow(detail::ToolkitWindow *window, std::function<bool()> keepsItsKeys) {
    auto *widget = reinterpret_cast<QWidget *>(window);
    // A shortcut only works while a widget it belongs to is shown (keyWindows).
    keyWindows.emplace_back(widget);
    for (MenuItem *item : keyedItems) widget->addAction(item);
    widget->installEventFilter(new KeyForwarder(widget, std::move(keepsItsKeys)));  // The window's child: it goes with it.
}

}  // namespace vantry::fw
