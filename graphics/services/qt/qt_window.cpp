// SPDX-License-Identifier: Zlib
// The window back end's graphics window over a QWidget that shows its own copy of the buffer,
// the screen and pointer readings for both back ends, and the choice of window. Widgets are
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
#include <cmath>
#include <cstdlib>
#include <xcb/xcb.h>

#include "common/utf8.h"
#include "console/framework/framework_app.h"
#include "graphics/services/headless.h"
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

constexpr std::uint16_t kAnyButton = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3 |
                                     XCB_BUTTON_MASK_4 | XCB_BUTTON_MASK_5;

class QtGraphicsWindow final : public QWidget, public GraphicsWindow {
public:
    // A fixed size, a title, minimise and close: no maximise, which would only add white
    // around a buffer of fixed size.
    explicit QtGraphicsWindow(PixelRect content)
        : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
          shown_(content.right - content.left, content.bottom - content.top, QImage::Format_RGB32),
          ratio_(Ratio()) {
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
        // The menus' keys work here, and what is typed here goes to the console, as if typed there.
        fw::ShareKeyboardWithMenuWindow(reinterpret_cast<fw::detail::ToolkitWindow *>(static_cast<QWidget *>(this)));
    }

    void show() override {
        QWidget::show();
        // A platform may move a window the first time it maps it, to make room for decorations
        // it only then knows about; the content stays where it was placed.
        if (geometry() != placed_) setGeometry(placed_);
        placeInDevicePixels();
    }
    void whenFramed(std::function<void()> framed) override { framed_ = std::move(framed); }
    ScreenFrame frame() const override {
        const QRect outer = frameGeometry();
        return {outer.x(), outer.y(), outer.width(), outer.height()};
    }
    void setTitle(const std::string &bytes) override {
        setWindowTitle(QString::fromStdU16String(DecodeUtf8OrMacRoman(bytes)));
    }
    void setMouseHandler(std::function<void(MouseKind)> handler) override { mouse_ = std::move(handler); }
    void copyFrom(const Surface &surface) override {
        surface.copyPixels(reinterpret_cast<std::uint32_t *>(shown_.bits()));
        update();
    }
    std::uint32_t shownPixel(int h, int v) const override { return shown_.pixel(h, v); }

    Clicks clicks() const override { return Clicks::kFromUser; }

    // The button is the display's, whichever window it was pressed in: a drag that began
    // outside the application and came into the window reads as down.
    Pointer readPointer() override {
        Pointer pointer;
        fw::PerformOnMainThreadAndWait([&] {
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
        if (mouse_ && rect().contains(event->position().toPoint())) mouse_(kind);
    }

    QImage shown_;
    const double ratio_;
    QPoint device_;  // The content's top left on the screen, in device pixels.
    QRect placed_;   // The same in Qt's units, and the size rounded up.
    std::function<void(MouseKind)> mouse_;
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
