// SPDX-License-Identifier: Zlib
// The surface's state, lines, ovals and copies: a QImage with one long-lived QPainter.
// May use: Qt, common/, the framework (console/framework/) and the service interfaces above it.
#include <QPen>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "graphics/services/qt/qt_surface.h"

namespace vantry::gfx {
namespace {

struct Span {
    int left, right;
    bool empty() const { return left > right; }
};

// The filled oval inscribed in columns left..right: the pixels whose square meets the ellipse
// through the outermost pixel centres, with centre (xc, yc) and radii a, b in pixels. Every
// side's outermost pixels meet it, and no pixel outside the rectangle does.
struct Oval {
    int left, right;
    double xc, yc, a, b;

    Span span(int y) const {
        const double off = std::max(0.0, std::fabs(y - yc) - 0.5) / b;
        if (off >= 1) return {1, 0};
        const double half = a * std::sqrt(1 - off * off) + 0.5;
        return {std::max(int(std::floor(xc - half)) + 1, left), std::min(int(std::ceil(xc + half)) - 1, right)};
    }
};

}  // namespace

QtSurface::QtSurface(PixelRect bounds, Paths paths)
    : paths_(paths),
      bounds_{0, 0, std::int16_t(bounds.bottom - bounds.top), std::int16_t(bounds.right - bounds.left)},
      image_(bounds_.right, bounds_.bottom, QImage::Format_RGB32) {
    image_.fill(Qt::white);
    painter_.begin(&image_);
    // The fills write rows straight into the pixels the painter paints: the image is never
    // copied, so they stay where they are.
    if (!image_.isNull()) pixels_ = reinterpret_cast<std::uint32_t *>(image_.bits());
    painter_.setRenderHint(QPainter::Antialiasing, false);
    applyPen();
}

QtSurface::~QtSurface() {
    painter_.end();
}

void QtSurface::setForeColor(std::uint16_t red, std::uint16_t green, std::uint16_t blue) {
    // Most brackets draw in the color of the one before: no painter change then.
    if (red == foreRed_ && green == foreGreen_ && blue == foreBlue_) return;
    foreRed_ = red;
    foreGreen_ = green;
    foreBlue_ = blue;
    fore_ = QColor::fromRgba64(red, green, blue);
    applyPen();
}

void QtSurface::setPenMode(int mode) {
    if (mode == penMode_) return;
    penMode_ = mode;
    applyPen();
}

void QtSurface::setPenWidth(int pixels) {
    pixels = std::max(pixels, 1);
    if (pixels == penWidth_) return;
    penWidth_ = pixels;
    stroker_.setPen(penWidth_, smooth_, linePixel_);
}

// Text is laid out again in the font that smoothing asks for.
void QtSurface::setSmoothing(bool on) {
    if (on == smooth_) return;
    smooth_ = on;
    fontDirty_ = true;
    stroker_.setPen(penWidth_, smooth_, linePixel_);
}

void QtSurface::erase(PixelRect r) {
    painter_.fillRect(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top), Qt::white);
}

void QtSurface::moveTo(int h, int v) {
    pen_ = QPoint(h, v);
    if (outline_.recording) outline_.moveTo(h, v);
}

void QtSurface::lineTo(int h, int v) {
    const QPoint to(h, v);
    if (outline_.recording && paths_ == Paths::kPlain) {
        outline_.lineFrom(pen_.x(), pen_.y(), h, v);
    } else if (outline_.recording) {
        outline_.lineTo(pen_, h, v);
    } else {
        strokeLine(pen_, to);
    }
    pen_ = to;
}

// A run of lines recorded into the outline as one, or else painted one by one.
void QtSurface::lineThrough(const PixelPoint *points, std::size_t count) {
    if (count == 0) return;
    if (outline_.recording && paths_ == Paths::kDirect) {
        outline_.lineThrough(pen_, points, count);
        pen_ = QPoint(points[count - 1].h, points[count - 1].v);
        return;
    }
    if (!outline_.recording && smooth_) {
        // One smooth path, so that the corners are blended once.
        path_.clear();
        path_.push_back({double(pen_.x()), double(pen_.y())});
        for (std::size_t i = 0; i < count; ++i) path_.push_back({double(points[i].h), double(points[i].v)});
        stroker_.path(pixels(), path_.data(), path_.size(), false);
        pen_ = QPoint(points[count - 1].h, points[count - 1].v);
        return;
    }
    for (std::size_t i = 0; i < count; ++i) lineTo(points[i].h, points[i].v);
}

// A width-0 cosmetic pen with the square cap paints both end pixels, one for a zero-length line;
// the same pixels written directly unless the line reaches too far off the buffer.
// Wider or smooth lines are the stroker's, which clips them itself.
void QtSurface::strokeLine(QPoint from, QPoint to) {
    if (stroked()) [[unlikely]] {
        stroker_.line(pixels(), {double(from.x()), double(from.y())}, {double(to.x()), double(to.y())});
        return;
    }
    if (paths_ == Paths::kDirect && raster::StrokeLine(pixels(), from.x(), from.y(), to.x(), to.y(), linePixel_)) return;
    syncPen();
    painter_.drawLine(from, to);
}

void QtSurface::frameOval(PixelRect r) {
    if (outline_.recording) {
        recordOval(r);
        return;
    }
    frameArc(r, 0, 360);
}

void QtSurface::frameArc(PixelRect r, int startAngle, int arcAngle) {
    // The oval's own pixels rather than the painter's: a stroked QPainter ellipse misses
    // a side of its rectangle at many odd sizes, and this one must touch all four.
    const int left = r.left, top = r.top, width = int(r.right) - left - 1, height = int(r.bottom) - top - 1;
    if (width < 0 || height < 0 || arcAngle == 0) return;
    if (width == 0 || height == 0) {
        // Flat: the oval is the segment across the rectangle, whatever part is asked for.
        strokeLine(QPoint(left, top), QPoint(left + width, top + height));
        return;
    }
    const Oval oval{left, left + width, left + width / 2.0, top + height / 2.0, width / 2.0, height / 2.0};
    if (stroked()) {
        // The same oval through the outermost pixel centres, from the arc's very ends.
        double from = 90 - startAngle, sweep = -arcAngle;
        if (sweep < 0) from += sweep, sweep = -sweep;
        strokeArc(oval.xc, oval.yc, oval.a, oval.b, from, sweep, sweep >= 360);
        return;
    }
    // Clockwise from 12 o'clock becomes counter-clockwise from 3 o'clock; both count angles
    // relative to the rectangle, as parametric angles of the oval do. Half a pixel of slack
    // at each end keeps the pixels nearest the ends.
    const double slack = 0.5 / std::max(oval.a, oval.b) * 180 / std::numbers::pi;
    double from = 90 - startAngle, sweep = -arcAngle;
    if (sweep < 0) from += sweep, sweep = -sweep;
    from -= slack;
    sweep += 2 * slack;
    const bool whole = sweep >= 360;
    const double toRadians = std::numbers::pi / 180;
    const double fromX = std::cos(from * toRadians), fromY = std::sin(from * toRadians);
    const double toX = std::cos((from + sweep) * toRadians), toY = std::sin((from + sweep) * toRadians);
    // On the arc: counter-clockwise of its start and clockwise of its end, in the oval's
    // own angles (each axis divided by its radius); past a half turn, outside the gap.
    auto onArc = [&](int x, int y) {
        if (whole) return true;
        const double px = (x - oval.xc) / oval.a, py = -(y - oval.yc) / oval.b;
        const double afterStart = fromX * py - fromY * px, beforeEnd = px * toY - py * toX;
        return sweep <= 180 ? afterStart >= 0 && beforeEnd >= 0 : !(afterStart < 0 && beforeEnd < 0);
    };
    // Its pixels lie on the buffer, where the painter's points are the pixels themselves.
    const bool direct = paths_ == Paths::kDirect;
    const raster::Pixels buffer = pixels();
    points_.clear();
    const int firstRow = std::max(top, 0), lastRow = std::min(top + height, image_.height() - 1);
    Span above = oval.span(firstRow - 1), span = oval.span(firstRow);
    for (int y = firstRow; y <= lastRow; ++y) {
        const Span below = oval.span(y + 1);
        // A pixel whose four neighbours are all on the oval is inside it, not on its outline.
        int innerLeft = std::max({above.left, below.left, span.left + 1});
        int innerRight = std::min({above.right, below.right, span.right - 1});
        if (above.empty() || below.empty()) innerLeft = span.right + 1, innerRight = span.right;
        const int firstColumn = std::max(span.left, 0), lastColumn = std::min(span.right, image_.width() - 1);
        for (int x = firstColumn; x <= lastColumn; ++x) {
            if (x >= innerLeft && x <= innerRight) {
                x = innerRight;
                continue;
            }
            if (!onArc(x, y)) continue;
            if (direct) {
                buffer.row(y)[x] = linePixel_;
            } else {
                points_.push_back(QPoint(x, y));
            }
        }
        above = span;
        span = below;
    }
    if (points_.empty()) return;
    syncPen();
    painter_.drawPoints(points_.data(), int(points_.size()));
}

// The arc as a path of chords, each within a twentieth of a pixel of the oval: fine enough that
// the chords' corners do not show even on the widest pens, and few enough for a small arc to be
// a handful of segments. Angles in degrees counter-clockwise from 3 o'clock, the oval's own.
void QtSurface::strokeArc(double xc, double yc, double a, double b, double from, double sweep, bool whole) {
    constexpr double kSag = 0.05;
    constexpr long kMostChords = 1L << 16;
    const double radius = std::max(a, b), toRadians = std::numbers::pi / 180;
    const double step = radius > kSag ? std::min(0.5, 2 * std::acos(1 - kSag / radius)) : 0.5;
    if (whole) sweep = 360;
    const double span = sweep * toRadians;
    const long chords = std::clamp(long(std::ceil(span / step)), 1L, kMostChords);
    path_.clear();
    const long points = whole ? chords : chords + 1;
    for (long i = 0; i < points; ++i) {
        const double t = from * toRadians + span * double(i) / double(chords);
        path_.push_back({xc + a * std::cos(t), yc - b * std::sin(t)});
    }
    stroker_.path(pixels(), path_.data(), path_.size(), whole);
}

void QtSurface::copyPixels(std::uint32_t *dest) const {
    const int width = image_.width();
    for (int row = 0; row < image_.height(); ++row) {
        std::memcpy(dest + std::size_t(row) * width, image_.constScanLine(row), std::size_t(width) * 4);
    }
}

// Clearing to the background is painting in white: the background is never anything else.
void QtSurface::applyPen() {
    linePixel_ = penMode_ == kPenClear ? 0xFFFFFFFFu : fore_.rgb();
    penDirty_ = true;
    stroker_.setPen(penWidth_, smooth_, linePixel_);
}

void QtSurface::syncPen() {
    if (!penDirty_) return;
    QPen pen(penMode_ == kPenClear ? QColor(Qt::white) : fore_, 0);
    pen.setCapStyle(Qt::SquareCap);
    painter_.setPen(pen);
    penDirty_ = false;
}

std::unique_ptr<Surface> Surface::Create(PixelRect bounds) {
    if (bounds.right <= bounds.left || bounds.bottom <= bounds.top) return nullptr;
    auto surface = std::make_unique<QtSurface>(bounds);
    if (!surface->valid()) return nullptr;
    return surface;
}

}  // namespace vantry::gfx
