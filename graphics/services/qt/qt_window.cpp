// The window back end's graphics window over a QWidget that shows its own copy of the buffer,
// the screen and pointer readings for both back ends, and the choice of window. Widgets are
// touched on the main thread only: calls from the student thread are handed over and waited for.
// May use: Qt, common/, the framework (console/framework/) and the service interfaces above it.
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <cmath>

#include "common/mac_roman.h"
#include "console/framework/framework_app.h"
#include "graphics/services/window_services.h"

namespace vantry::gfx {
namespace {

QRect ScreenGeometry() {
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

class QtGraphicsWindow final : public QWidget, public GraphicsWindow {
public:
    explicit QtGraphicsWindow(Rect content)
        : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
          shown_(content.right - content.left, content.bottom - content.top, QImage::Format_RGB32) {
        shown_.fill(Qt::white);
        const QRect screen = ScreenGeometry();
        placed_ = QRect(screen.x() + content.left, screen.y() + content.top, shown_.width(), shown_.height());
        setFixedSize(placed_.size());
        setGeometry(placed_);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    void show() override {
        QWidget::show();
        // A platform may move a window the first time it maps it, to make room for decorations
        // it only then knows about; the content stays where it was placed.
        if (geometry() != placed_) setGeometry(placed_);
    }
    void setTitle(const std::string &bytes) override {
        setWindowTitle(QString::fromStdU16String(DecodeMacRoman(bytes)));
    }
    void setMouseHandler(std::function<void(MouseKind)> handler) override { mouse_ = std::move(handler); }
    void copyFrom(const Surface &surface) override {
        surface.copyPixels(reinterpret_cast<std::uint32_t *>(shown_.bits()));
        update();
    }
    std::uint32_t shownPixel(int h, int v) const override { return shown_.pixel(h, v); }

    Clicks clicks() const override { return Clicks::kFromUser; }

    Pointer readPointer() override {
        Pointer pointer;
        fw::PerformOnMainThreadAndWait([&] {
            const QPoint global = QCursor::pos();
            const QPoint local = mapFromGlobal(global);
            pointer.h = local.x();
            pointer.v = local.y();
            pointer.buttonDown = QGuiApplication::mouseButtons() != Qt::NoButton;
            pointer.overContent = isVisible() && rect().contains(local) && QGuiApplication::topLevelAt(global) == windowHandle();
        });
        return pointer;
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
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
    // The window has no close control; a close asked for by the window manager is refused.
    void closeEvent(QCloseEvent *event) override { event->ignore(); }

private:
    void deliver(QMouseEvent *event, MouseKind kind) {
        if (mouse_ && rect().contains(event->position().toPoint())) mouse_(kind);
    }

    QImage shown_;
    QRect placed_;
    std::function<void(MouseKind)> mouse_;
};

}  // namespace

// The headless back end's window (headless_window.cpp).
GraphicsWindow *CreateHeadlessWindow(Rect content);

void ScreenRes(int &horizontal, int &vertical) {
    horizontal = vertical = 72;  // With no screen: one point a pixel.
    fw::PerformOnMainThreadAndWait([&] {
        if (QScreen *screen = QGuiApplication::primaryScreen()) {
            horizontal = int(std::lround(screen->logicalDotsPerInchX()));
            vertical = int(std::lround(screen->logicalDotsPerInchY()));
        }
    });
}

void ScreenSize(int &width, int &height) {
    width = height = 0;
    fw::PerformOnMainThreadAndWait([&] {
        const QRect screen = ScreenGeometry();
        width = screen.width();
        height = screen.height();
    });
}

GraphicsWindow *GraphicsWindow::Create(Rect content) {
    if (content.right <= content.left || content.bottom <= content.top) return nullptr;
    if (!fw::HaveWindowSystem()) return CreateHeadlessWindow(content);
    GraphicsWindow *window = nullptr;
    fw::PerformOnMainThreadAndWait([&] { window = new QtGraphicsWindow(content); });  // Lives until exit.
    return window;
}

}  // namespace vantry::gfx
