// SPDX-License-Identifier: Zlib
// fw::Window over QMainWindow, and the main screen. Screen coordinates (origin at the bottom-left
// of the main screen, y up) turn into Qt's (top-left, y down) here and nowhere else.
// May use: Qt Widgets, common/ and the framework interfaces beside it.
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <cmath>
#include <functional>

#include "console/framework/qt/qt_menus.h"
#include "console/framework/qt/qt_text_view.h"

namespace vantry::fw {
namespace {

QRect ScreenGeometry() {
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 0, 0);
}

// Positions round to the nearest pixel, sizes up, so that content sized in fractions fits.
int PixelSize(double size) {
    return int(std::ceil(size - 1e-3));
}

QRect ToQt(PointRect rect) {
    const QRect screen = ScreenGeometry();
    const int left = screen.x() + int(std::lround(rect.x));
    const int top = screen.y() + int(std::lround(screen.height() - (rect.y + rect.height)));
    return QRect(left, top, PixelSize(rect.width), PixelSize(rect.height));
}

PointRect FromQt(const QRect &rect) {
    const QRect screen = ScreenGeometry();
    return {double(rect.x() - screen.x()), double(screen.height() - (rect.y() - screen.y() + rect.height())),
            double(rect.width()), double(rect.height())};
}

// What the window manager adds around the window, once it has shown it (nothing before).
QMargins ManagerMargins(const QWidget *window) {
    const QRect outer = window->frameGeometry(), inner = window->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

// The menu bar's height at this width, as the window's layout will give it.
int MenuBarHeight(const detail::QtWindow *window, int width) {
    if (!window->hasMenuBar) return 0;
    QMenuBar *bar = window->menuBar();
    if (bar->isNativeMenuBar()) return 0;
    const int height = bar->heightForWidth(std::max(width, bar->minimumWidth()));
    return height >= 0 ? height : bar->sizeHint().height();
}

// Shows a window with its content where it was placed: a platform may move a window the first
// time it maps it, to make room for decorations it only then knows about.
void ShowWhereItWas(QWidget *window, const std::function<void()> &show) {
    const QRect placed = window->geometry();
    show();
    if (window->geometry() != placed) window->setGeometry(placed);
}

}  // namespace

PointRect MainScreenFrame() {
    const QRect screen = ScreenGeometry();
    return {0, 0, double(screen.width()), double(screen.height())};
}

namespace detail {

QtWindow::QtWindow(unsigned mask) : styleMask(mask) {
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint;
    if (mask & Window::kTitled) flags |= Qt::WindowTitleHint;
    if (mask & Window::kMiniaturizable) flags |= Qt::WindowMinimizeButtonHint;
    if (mask & Window::kResizable) flags |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(flags);
}

void QtWindow::closeEvent(QCloseEvent *event) {
    if (closeRequestHandler) {
        event->ignore();
        closeRequestHandler();
        return;
    }
    QMainWindow::closeEvent(event);
}

}  // namespace detail

Window::Window(PointRect contentRect, unsigned styleMask) : impl_(new detail::QtWindow(styleMask)) {
    setFrame(frameRectForContentRect(contentRect), false);
}

Window::~Window() {
    delete impl_->contentView;
    delete impl_;
}

void Window::setTitle(const std::string &title) {
    impl_->setWindowTitle(QString::fromStdString(title));
}

std::string Window::title() const {
    return impl_->windowTitle().toStdString();
}

PointRect Window::frame() const {
    return FromQt(impl_->frameGeometry());
}

void Window::setFrame(PointRect frame, bool display) {
    const QRect outer = ToQt(frame);
    const QRect inner = outer.marginsRemoved(ManagerMargins(impl_));
    impl_->setGeometry(inner);
    if (!(impl_->styleMask & kResizable)) impl_->setFixedSize(inner.size());
    if (display && impl_->isVisible()) impl_->repaint();
}

PointRect Window::contentRectForFrameRect(PointRect frame) const {
    const QMargins margins = ManagerMargins(impl_);
    const double width = frame.width - margins.left() - margins.right();
    const int menuBar = MenuBarHeight(impl_, PixelSize(width));
    return {frame.x + margins.left(), frame.y + margins.bottom(), width,
            frame.height - margins.top() - margins.bottom() - menuBar};
}

PointRect Window::frameRectForContentRect(PointRect content) const {
    const QMargins margins = ManagerMargins(impl_);
    const int menuBar = MenuBarHeight(impl_, PixelSize(content.width));
    return {content.x - margins.left(), content.y - margins.bottom(), content.width + margins.left() + margins.right(),
            content.height + margins.top() + margins.bottom() + menuBar};
}

void Window::setContentView(TextView *view) {
    if (impl_->contentView == view) return;
    delete impl_->contentView;
    impl_->contentView = view;
    view->window_ = this;
    impl_->setCentralWidget(view->native());
}


void Window::placeMenuBar() {
    const PointRect content = contentRectForFrameRect(frame());
    fw::qt::PlaceMenuBar(impl_);
    impl_->hasMenuBar = impl_->menuWidget() != nullptr;  // Only the first window placed gets it.
    setFrame(frameRectForContentRect(content), false);
}

void Window::setCloseRequestHandler(std::function<void()> handler) {
    impl_->closeRequestHandler = std::move(handler);
}

void Window::orderFront() {
    if (!impl_->isVisible()) {
        impl_->setAttribute(Qt::WA_ShowWithoutActivating, true);
        ShowWhereItWas(impl_, [this] { impl_->show(); });
        impl_->setAttribute(Qt::WA_ShowWithoutActivating, false);
    }
    if (!impl_->isActiveWindow()) impl_->raise();
}

void Window::makeKeyAndOrderFront() {
    if (impl_->isMinimized()) {
        impl_->showNormal();
    } else if (!impl_->isVisible()) {
        ShowWhereItWas(impl_, [this] { impl_->show(); });
    }
    impl_->raise();
    impl_->activateWindow();
}

bool Window::isVisible() const {
    return impl_->isVisible();
}

}  // namespace vantry::fw
