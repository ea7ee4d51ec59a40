// SPDX-License-Identifier: Zlib
// Region outlines and their pattern fills. While a region is open, lines and ovals are kept as
// an outline in pixel-corner coordinates: a line to pixel (h, v) runs to the corner (h, v), so a
// pixel's centre is (h + 0.5, v + 0.5). The fill is a scanline pass over the pixel centres with
// the even-odd rule, written straight into the image's rows: raster::OutlineFill's integer steps,
// or the plain pass in doubles, for the plain surface and for corners too far out for the other.
// May use: Qt, common/, the framework (console/framework/), the raster routines (graphics/raster/)
// and the service interfaces above it.
#include <QPainterPath>
#include <new>

#include "graphics/services/qt/qt_surface.h"

namespace vantry::gfx {

void QtSurface::openRegion() {
    outline_.clear();
    outline_.recording = true;
}

void QtSurface::discardRegion() {
    outline_.recording = false;
    outline_.clear();
}

bool QtSurface::closeRegionAndFill(const std::uint8_t pattern[8]) {
    outline_.recording = false;
    bool filled = true;
    try {
        fillOutline(pattern);
    } catch (const std::bad_alloc &) {
        filled = false;
    }
    outline_.clear();
    return filled;
}

void QtSurface::recordOval(PixelRect r) {
    if (r.right <= r.left || r.bottom <= r.top) return;  // An empty rectangle encloses nothing.
    outline_.ovals.push_back({(r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0, (r.right - r.left) / 2.0,
                              (r.bottom - r.top) / 2.0});
}

void QtSurface::fillOutline(const std::uint8_t pattern[8]) {
    if (smooth_) {
        fillSmoothOutline(pattern);
        return;
    }
    if (paths_ == Paths::kDirect && fill_.fill(outline_, pixels(), pattern, fore_.rgb(), 0xFFFFFFFFu)) return;
    raster::FillOutlineInDoubles(outline_, pixels(), pattern, fore_.rgb(), 0xFFFFFFFFu);
}

}  // namespace vantry::gfx

namespace vantry::gfx {

// Smooth: the painter's antialiased coverage of the outline (the same even-odd area) over its
// bounding box, and each covered pixel blended toward what the aliased fill would paint there
// by how much of it is covered. A pixel wholly inside takes exactly the aliased fill's pixel.
void QtSurface::fillSmoothOutline(const std::uint8_t pattern[8]) {
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    for (std::size_t i = 0; i < outline_.contourCount(); ++i) {
        const std::size_t first = outline_.starts[i], end = outline_.contourEnd(i);
        path.moveTo(outline_.points[first].h, outline_.points[first].v);
        for (std::size_t j = first + 1; j < end; ++j) path.lineTo(outline_.points[j].h, outline_.points[j].v);
        path.closeSubpath();
    }
    for (const raster::Outline::OvalShape &oval : outline_.ovals) path.addEllipse(QPointF(oval.xc, oval.yc), oval.a, oval.b);
    const QRect box = path.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1).intersected(image_.rect());
    if (box.isEmpty()) return;
    if (cover_.size() != box.size()) cover_ = QImage(box.size(), QImage::Format_Alpha8);
    if (cover_.isNull()) throw std::bad_alloc();
    cover_.fill(0);
    {
        QPainter painter(&cover_);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.translate(-box.left(), -box.top());
        painter.fillPath(path, QColor(0, 0, 0, 255));
    }
    const std::uint32_t fore = fore_.rgb(), back = 0xFFFFFFFFu;
    const raster::Pixels buffer = pixels();
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const uchar *cover = cover_.constScanLine(y - box.top());
        std::uint32_t *row = buffer.row(y);
        const unsigned bits = pattern[y & 7];
        for (int x = box.left(); x <= box.right(); ++x) {
            const unsigned alpha = cover[x - box.left()];
            if (!alpha) continue;
            const std::uint32_t target = (bits >> (7 - (x & 7))) & 1 ? fore : back;
            row[x] = alpha == 255 ? target : raster::Blend(row[x], target, alpha);
        }
    }
}

}  // namespace vantry::gfx
