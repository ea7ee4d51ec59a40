// SPDX-License-Identifier: Zlib
// The window back end's graphics window over a QWidget that shows its own copy of the buffer,
// the screen and pointer readings for both back ends, and the choice of window. Keys typed in the
// window go to the console until the program reads them, then to the program alone. Widgets are
// touched on the main thread only: calls from the student thread are handed over and waited for.
// Everything here counts device pixels: on a scaled screen one buffer pixel is one pixel of the
// screen, and only the widget's own geometry is in Qt's scaled units.
// May use: Qt, common/, the framework (console/framework/) and the service interfaces above it.
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <xcb/xcb.h>

#include "common/thread_owner.h"
#include "common/utf8.h"
#include "console/framework/framework_app.h"
#include "graphics/services/headless.h"
#include "graphics/services/key_names.h"
#include "graphics/services/window_services.h"

namespace vantry::gfx {
namespace {

QRect ScreenGeometry() {
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

// Device pixels per unit of Qt's geometry: above 1 on a scaled screen (QT_SCALE_FACTOR, or a
// font resolution above 96 dpi that Qt turns into a scale factor).
double Ratio() {
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

// The X server's connection, under xcb: the pointer and the window's place are read and set
// there in device pixels, which Qt's scaled units cannot all express at fractional scales.
xcb_connection_t *XConnection() {
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// How long after the first paint the window manager's frame is taken as settled.
constexpr int kFrameSettles = 50;  // Milliseconds.
// How long a key's release waits for a press at the same moment, which makes the pair one of
// the key's repeats while it is held.
constexpr int kRepeatGap = 30;  // Milliseconds.

// The widget, its copy of the buffer, its handlers and the keys it holds: the main thread's.
// readPointer and keepKeys are for any thread, the first by handing the reading over.
[[maybe_unused]] constexpr const char *kWidgetState = "the graphics window's widget (QtGraphicsWindow)";

constexpr std::uint16_t kAnyButton = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3 |
                                     XCB_BUTTON_MASK_4 | XCB_BUTTON_MASK_5;

// A key's name (key_names.h), or "" for a key without one (Insert, Caps Lock, a dead key).
std::string NameOf(const QKeyEvent &event) {
    const int key = event.key();
    switch (key) {
    case Qt::Key_Space: return "Space";
    case Qt::Key_Return:
    case Qt::Key_Enter: return "Return";  // The keypad's.
    case Qt::Key_Escape: return "Escape";
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return "Tab";  // With Shift.
    case Qt::Key_Backspace: return "Backspace";
    case Qt::Key_Delete: return "Delete";
    case Qt::Key_Left: return "Left";
    case Qt::Key_Right: return "Right";
    case Qt::Key_Up: return "Up";
    case Qt::Key_Down: return "Down";
    case Qt::Key_Home: return "Home";
    case Qt::Key_End: return "End";
    case Qt::Key_PageUp: return "PageUp";
    case Qt::Key_PageDown: return "PageDown";
    case Qt::Key_Shift: return "Shift";
    case Qt::Key_Control: return "Control";
    case Qt::Key_Alt: return "Alt";
    default: break;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        std::string name = "F";
        return name.append(std::to_string(key - Qt::Key_F1 + 1));
    }
    // Any other key that types a character: Qt's code for it is that character, a letter's in
    // upper case; the digits of the keypad are the digits.
    if (key > 0x20 && key <= 0x10FFFF) {
        const char32_t c = char32_t(key);
        return KeyName(QString::fromUcs4(&c, 1).toLower().toStdString());
    }
    return {};
}

class QtGraphicsWindow final : public QWidget, public GraphicsWindow {
public:
    // A fixed size, a title, minimise and close: no maximise, which would only add white
    // around a buffer of fixed size.
    explicit QtGraphicsWindow(PixelRect content)
        : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
          shown_(content.right - content.left, content.bottom - content.top, QImage::Format_RGB32),
          ratio_(Ratio()) {
        VANTRY_ASSERT_THREAD(kMainThread, kWidgetState);
        shown_.fill(Qt::white);
        shown_.setDevicePixelRatio(ratio_);
        const QRect screen = ScreenGeometry();
        device_ = QPoint(int(std::lround(screen.x() * ratio_)) + content.left,
                         int(std::lround(screen.y() * ratio_)) + content.top);
        // Qt's units at a fractional scale may not reach every device pixel: the size is rounded
        // up (white beyond the buffer) and the place is set again in device pixels once shown.
        placed_ = QRect(int(std::lround(device_.x() / ratio_)), int(std::lround(device_.y() / ratio_)),
                        int(std::ceil(shown_.width() / ratio_ - 1e-9)), int(std::ceil(shown_.height() / ratio_ - 1e-9)));
        setFixedSize(placed_.size());
        setGeometry(placed_);
        setAttribute(Qt::WA_OpaquePaintEvent);
        // The menus' keys work here, and what is typed here goes to the console, as if typed there,
        // until the program reads keys.
        fw::ShareKeyboardWithMenuWindow(reinterpret_cast<fw::detail::ToolkitWindow *>(static_cast<QWidget *>(this)),
                                        [this] { return keysKept_.load(); });
    }

    void show() override {
        VANTRY_ASSERT_THREAD(kMainThread, kWidgetState);
        QWidget::show();
        // A platform may move a window the first time it maps it, to make room for decorations
        // it only then knows about; the content stays where it was placed.
        if (geometry() != placed_) setGeometry(placed_);
        placeInDevicePixels();
    }
    void whenFramed(std::function<void()> framed) override {
        VANTRY_ASSERT_THREAD(kMainThread, kWidgetState);
        framed_ = std::move(framed);
    }
    ScreenFrame frame() const override {
        VANTRY_ASSERT_THREAD(kMainThread, kWidgetState);
        const QRect outer = frameGeometry();
        return {outer.x(), outer.y(), outer.width(), outer.height()};
    }
    void setTitle(const std::string &bytes) override {
        VANTRY_ASSERT_THREAD(kMainThread, kWidgetState);
        setWindowTitle(QString::fromStdU16String(DecodeUtf8OrMacRoman(bytes)));
    }
    // The handlers are called from the widget's events, on the main thread: set there too.
    void setMouseHandler(std::function<void(MouseKind)> handler) override {
        VANTRY_ASSERT_THREAD(kMainThread, kWidgetState);
        mouse_ = std::move(handler);
    }
    void setKeyHandler(std::function<void(KeyChange, const std::string &)> handler) override {
        VANTRY_ASSERT_THREAD(kMainThread, kWidgetState);
        keys_ = std::move(handler);
    }
    void keepKeys(bool kept) override { keysKept_ = kept; }
    void copyFrom(const Surface &surface) override {
        VANTRY_ASSERT_THREAD(kMainThread, kWidgetState);
        surface.copyPixels(reinterpret_cast<std::uint32_t *>(shown_.bits()));
        update();
    }
    std::uint32_t shownPixel(int h, int v) const override {
        VANTRY_ASSERT_THREAD(kMainThread, kWidgetState);
        return shown_.pixel(h, v);
    }

    Clicks clicks() const override { return Clicks::kFromUser; }

    // The button is the display's, whichever window it was pressed in: a drag that began
    // outside the application and came into the window reads as down.
    Pointer readPointer() override {
        Pointer pointer;
        fw::PerformOnMainThreadAndWait([&] {
            VANTRY_ASSERT_THREAD(kMainThread, kWidgetState);
            const QPoint global = QCursor::pos();
            const QPoint local = mapFromGlobal(global);
            pointer.h = int(std::lround(local.x() * ratio_));
            pointer.v = int(std::lround(local.y() * ratio_));
            pointer.buttonDown = QGuiApplication::mouseButtons() != Qt::NoButton;
            if (xcb_connection_t *x = XConnection()) {
                const auto cookie = xcb_query_pointer(x, xcb_window_t(winId()));
                if (xcb_query_pointer_reply_t *reply = xcb_query_pointer_reply(x, cookie, nullptr)) {
                    pointer.h = reply->win_x;
                    pointer.v = reply->win_y;
                    pointer.buttonDown = (reply->mask & kAnyButton) != 0;
                    std::free(reply);
                }
            }
            pointer.overContent = isVisible() && pointer.h >= 0 && pointer.v >= 0 && pointer.h < shown_.width() &&
                                  pointer.v < shown_.height() && QGuiApplication::topLevelAt(global) == windowHandle();
        });
        return pointer;
    }

protected:
    void paintEvent(QPaintEvent *) override {
        if (framed_) {
            // The first paint comes once the window is mapped, which a window manager does only
            // after it has put its frame around it; the frame's geometry arrives just after.
            QTimer::singleShot(kFrameSettles, this, [framed = std::move(framed_)] { framed(); });
            framed_ = nullptr;
        }
        QPainter painter(this);
        if (width() * ratio_ > shown_.width() || height() * ratio_ > shown_.height()) painter.fillRect(rect(), Qt::white);
        painter.drawImage(0, 0, shown_);
    }
    // Only presses and releases over the content count: a release after a drag out of the
    // window still arrives here, grabbed.
    void mousePressEvent(QMouseEvent *event) override {
        deliver(event, MouseKind::Down);
        QWidget::mousePressEvent(event);  // The usual handling goes on.
    }
    void mouseReleaseEvent(QMouseEvent *event) override {
        deliver(event, MouseKind::Up);
        QWidget::mouseReleaseEvent(event);
    }
    // Closing the window quits, as Quit does, whatever the program is doing.
    void closeEvent(QCloseEvent *event) override {
        event->ignore();
        fw::Terminate();
    }
    // The window takes no text: what is typed here goes to the console (the framework's
    // forwarding, which takes the key before it comes here) until the program reads keys.
    void keyPressEvent(QKeyEvent *event) override {
        if (event->isAutoRepeat()) {
            releasing_.erase(KeyId(*event));
        } else {
            keyDown(*event);
        }
        if (!keysKept_) QWidget::keyPressEvent(event);
    }
    void keyReleaseEvent(QKeyEvent *event) override {
        if (!event->isAutoRepeat()) keyReleased(*event);
        QWidget::keyReleaseEvent(event);
    }
    // Once the program reads keys, a key without Control is its own, not a menu entry's (F3 for
    // Find Next): accepted here, it comes as a key press instead.
    bool event(QEvent *event) override {
        if (event->type() == QEvent::ShortcutOverride && keysKept_ &&
            !(static_cast<QKeyEvent *>(event)->modifiers() & Qt::ControlModifier)) {
            event->accept();
            return true;
        }
        return QWidget::event(event);
    }
    // The release of a key held as the window stops being active goes elsewhere, if anywhere:
    // every key held comes up now, so that none stays down for good.
    void changeEvent(QEvent *event) override {
        if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
            releasing_.clear();
            for (const auto &[id, name] : std::exchange(held_, {})) {
                if (keys_) keys_(KeyChange::Up, name);
            }
        }
        QWidget::changeEvent(event);
    }

private:
    // Where Qt's units cannot say it, the X server is told the content's place in its pixels.
    void placeInDevicePixels() {
        xcb_connection_t *x = XConnection();
        if (!x || ratio_ == 1) return;
        const std::uint32_t where[] = {std::uint32_t(device_.x()), std::uint32_t(device_.y())};
        xcb_configure_window(x, xcb_window_t(winId()), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, where);
        xcb_flush(x);
    }

    void deliver(QMouseEvent *event, MouseKind kind) {
        VANTRY_ASSERT_THREAD(kMainThread, kWidgetState);
        if (mouse_ && rect().contains(event->position().toPoint())) mouse_(kind);
    }

    // A key is known by its place on the keyboard, so that its release carries the name its
    // press had: Shift+1 goes down as "!" and comes up as "!" when Shift was let go first.
    static quint64 KeyId(const QKeyEvent &event) {
        return event.nativeScanCode() ? quint64(event.nativeScanCode()) : quint64(1) << 32 | quint32(event.key());
    }
    void keyDown(const QKeyEvent &event) {
        const quint64 id = KeyId(event);
        if (const auto releasing = releasing_.find(id); releasing != releasing_.end()) {
            const bool repeat = releasing->second != 0 && releasing->second == event.timestamp();
            releasing_.erase(releasing);
            if (repeat) return;  // Held all along.
            keyUp(id);
        }
        const std::string name = NameOf(event);
        if (name.empty() || !held_.emplace(id, name).second) return;
        if (keys_) keys_(KeyChange::Down, name);
    }
    // The X server repeats a held key as a release and a press with the same time, which Qt
    // marks as a repeat only when the press has come in by the time it reads the release: the
    // release counts once no press at its time has followed.
    void keyReleased(const QKeyEvent &event) {
        const quint64 id = KeyId(event);
        if (!held_.contains(id)) return;
        const quint64 at = event.timestamp();
        releasing_[id] = at;
        QTimer::singleShot(kRepeatGap, this, [this, id, at] {
            const auto releasing = releasing_.find(id);
            if (releasing == releasing_.end() || releasing->second != at) return;
            releasing_.erase(releasing);
            keyUp(id);
        });
    }
    void keyUp(quint64 id) {
        const auto held = held_.find(id);
        if (held == held_.end()) return;
        const std::string name = std::move(held->second);
        held_.erase(held);
        if (keys_) keys_(KeyChange::Up, name);
    }

    QImage shown_;
    const double ratio_;
    QPoint device_;  // The content's top left on the screen, in device pixels.
    QRect placed_;   // The same in Qt's units, and the size rounded up.
    std::function<void(MouseKind)> mouse_;
    std::function<void(KeyChange, const std::string &)> keys_;
    std::map<quint64, std::string> held_;  // The keys down, by where they are on the keyboard.
    std::map<quint64, quint64> releasing_;  // Keys released at a time, not yet known not to repeat.
    std::atomic<bool> keysKept_{false};    // Set by keepKeys, on the student thread or at the program's end.
    std::function<void()> framed_;
};

}  // namespace

// Qt's logical resolution is per unit of its geometry; times the scale it is per device pixel.
void ScreenRes(int &horizontal, int &vertical) {
    horizontal = vertical = 72;  // With no screen: one point a pixel.
    fw::PerformOnMainThreadAndWait([&] {
        if (QScreen *screen = QGuiApplication::primaryScreen()) {
            const double ratio = screen->devicePixelRatio();
            horizontal = int(std::lround(screen->logicalDotsPerInchX() * ratio));
            vertical = int(std::lround(screen->logicalDotsPerInchY() * ratio));
        }
    });
}

void ScreenSize(int &width, int &height) {
    width = height = 0;
    fw::PerformOnMainThreadAndWait([&] {
        const QRect screen = ScreenGeometry();
        const double ratio = Ratio();
        width = int(std::lround(screen.width() * ratio));
        height = int(std::lround(screen.height() * ratio));
    });
}

double ScreenPixelRatio() {
    double ratio = 1;
    fw::PerformOnMainThreadAndWait([&] { ratio = Ratio(); });
    return ratio;
}

GraphicsWindow *GraphicsWindow::Create(PixelRect content) {
    if (content.right <= content.left || content.bottom <= content.top) return nullptr;
    if (!fw::HaveWindowSystem()) return CreateHeadlessWindow(content);
    GraphicsWindow *window = nullptr;
    fw::PerformOnMainThreadAndWait([&] { window = new QtGraphicsWindow(content); });  // Lives until exit.
    return window;
}

}  // namespace vantry::gfx
