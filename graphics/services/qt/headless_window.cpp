// The headless back end's graphics window: no widget, only the pixels it was last given, kept in
// a QImage and written as a PNG to the file named by VANTRY_SNAPSHOT at each copy. It has no
// user, so no presses or releases and a pointer that never moves; scripted input and a virtual
// clock plug in here, as an event source this window would read.
// May use: Qt, common/, the framework (console/framework/) and the service interfaces above it.
#include <QImage>
#include <QString>
#include <cstdlib>

#include "graphics/services/window_services.h"

namespace vantry::gfx {
namespace {

class HeadlessWindow final : public GraphicsWindow {
public:
    explicit HeadlessWindow(Rect content)
        : shown_(content.right - content.left, content.bottom - content.top, QImage::Format_RGB32) {
        shown_.fill(Qt::white);
    }

    void show() override {}
    void setTitle(const std::string &) override {}
    void setMouseHandler(std::function<void(MouseKind)> handler) override { mouse_ = std::move(handler); }

    // Called under the buffer lock, from whichever thread asked for the copy.
    void copyFrom(const Surface &surface) override {
        surface.copyPixels(reinterpret_cast<std::uint32_t *>(shown_.bits()));
        const char *path = std::getenv("VANTRY_SNAPSHOT");
        if (path && *path) shown_.save(QString::fromLocal8Bit(path), "PNG");
    }
    std::uint32_t shownPixel(int h, int v) const override { return shown_.pixel(h, v); }

    Pointer readPointer() override { return {}; }
    bool receivesClicks() const override { return false; }

private:
    QImage shown_;
    std::function<void(MouseKind)> mouse_;  // Kept for an event source to call.
};

}  // namespace

GraphicsWindow *CreateHeadlessWindow(Rect content) {
    return new HeadlessWindow(content);  // Lives until exit, like the window back end's.
}

}  // namespace vantry::gfx
