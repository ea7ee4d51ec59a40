// SPDX-License-Identifier: Zlib
// What the raster routines draw into: the buffer's 32-bit pixels, row after row, and a pixel
// point. The routines (lines.h, spans.h, outline_fill.h) write straight into the rows where that
// is faster than the toolkit's painter and paints the very same pixels; the surface over the
// toolkit (graphics/services/qt/) decides when they are used.
// May use: the standard library only.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vantry::gfx::raster {

// The buffer's pixels, row after row, width pixels to a row.
struct Pixels {
    std::uint32_t *rows = nullptr;
    int width = 0, height = 0;
    std::uint32_t *row(int v) const { return rows + std::size_t(v) * std::size_t(width); }
};

struct Point {
    int h = 0, v = 0;
    bool operator==(const Point &) const = default;
};

}  // namespace vantry::gfx::raster
