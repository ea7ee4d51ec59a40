// The drawing surface over a QImage in device pixels with one long-lived QPainter, antialiasing
// off. The later drawing operations (arcs, regions, text, pictures) are declared in surface.h
// and land here with them.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <cstring>

#include "graphics/surface.h"

namespace gfx {
namespace {

class QtSurface final : public Surface {
public:
    explicit QtSurface(Rect bounds)
        : bounds_{0, 0, std::int16_t(bounds.bottom - bounds.top), std::int16_t(bounds.right - bounds.left)},
          image_(bounds_.right, bounds_.bottom, QImage::Format_RGB32) {
        image_.fill(Qt::white);
        painter_.begin(&image_);
        painter_.setRenderHint(QPainter::Antialiasing, false);
        applyPen();
    }
    ~QtSurface() override { painter_.end(); }

    bool valid() const { return !image_.isNull() && painter_.isActive(); }

    Rect bounds() const override { return bounds_; }

    void setForeColor(std::uint16_t red, std::uint16_t green, std::uint16_t blue) override {
        // Most brackets draw in the color of the one before: no painter change then.
        if (red == foreRed_ && green == foreGreen_ && blue == foreBlue_) return;
        foreRed_ = red;
        foreGreen_ = green;
        foreBlue_ = blue;
        fore_ = QColor::fromRgba64(red, green, blue);
        applyPen();
    }
    void setPenMode(int mode) override {
        if (mode == penMode_) return;
        penMode_ = mode;
        applyPen();
    }
    void setTextMode(int mode) override { textMode_ = mode; }
    int penMode() const override { return penMode_; }
    int textMode() const override { return textMode_; }

    void erase(Rect r) override {
        painter_.fillRect(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top), Qt::white);
    }

    void moveTo(int h, int v) override { pen_ = QPoint(h, v); }
    void lineTo(int h, int v) override {
        // A width-0 cosmetic pen with the square cap paints both end pixels, one for a
        // zero-length line.
        painter_.drawLine(pen_, QPoint(h, v));
        pen_ = QPoint(h, v);
    }

    // Not needed yet: these come with the drawing operations that use them.
    void frameOval(Rect) override {}
    void frameArc(Rect, int, int) override {}
    void openRegion() override {}
    bool closeRegionAndFill(const std::uint8_t *) override { return false; }
    int fontNumber(const std::string &) override { return 0; }
    void setTextFont(int) override {}
    void setTextSize(int) override {}
    void setTextFace(int) override {}
    FontMetrics fontMetrics() override { return {}; }
    int textWidth(const std::string &) override { return 0; }
    void drawText(const std::string &) override {}
    void drawPicture(const Picture &, Rect) override {}

    void copyPixels(std::uint32_t *dest) const override {
        const int width = image_.width();
        for (int row = 0; row < image_.height(); ++row) {
            std::memcpy(dest + std::size_t(row) * width, image_.constScanLine(row), std::size_t(width) * 4);
        }
    }
    std::uint32_t pixel(int h, int v) const override { return image_.pixel(h, v); }
    bool writePng(const std::string &path) const override {
        return image_.save(QString::fromStdString(path), "PNG");
    }

private:
    // Clearing to the background is painting in white: the background is never anything else.
    void applyPen() {
        QPen pen(penMode_ == kPenClear ? QColor(Qt::white) : fore_, 0);
        pen.setCapStyle(Qt::SquareCap);
        painter_.setPen(pen);
    }

    Rect bounds_;
    QImage image_;
    QPainter painter_;
    QColor fore_{Qt::black};
    std::uint16_t foreRed_ = 0, foreGreen_ = 0, foreBlue_ = 0;
    int penMode_ = kPenPaint;
    int textMode_ = kTextPaint;
    QPoint pen_;
};

}  // namespace

std::unique_ptr<Surface> Surface::Create(Rect bounds) {
    if (bounds.right <= bounds.left || bounds.bottom <= bounds.top) return nullptr;
    auto surface = std::make_unique<QtSurface>(bounds);
    if (!surface->valid()) return nullptr;
    return surface;
}

}  // namespace gfx
