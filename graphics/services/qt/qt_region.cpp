// SPDX-License-Identifier: Zlib
// Region outlines and their pattern fills. While a region is open, lines and ovals are kept as
// an outline in pixel-corner coordinates: a line to pixel (h, v) runs to the corner (h, v), so a
// pixel's centre is (h + 0.5, v + 0.5). The fill is a scanline pass over the pixel centres with
// the even-odd rule, written straight into the image's rows: raster::OutlineFill's integer steps,
// or the plain pass in doubles, for the plain surface and for corners too far out for the other.
// May use: Qt, common/, the framework (console/framework/), the raster routines (graphics/raster/)
// and the service interfaces above it.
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
    if (paths_ == Paths::kDirect && fill_.fill(outline_, pixels(), pattern, fore_.rgb(), 0xFFFFFFFFu)) return;
    raster::FillOutlineInDoubles(outline_, pixels(), pattern, fore_.rgb(), 0xFFFFFFFFu);
}

}  // namespace vantry::gfx
