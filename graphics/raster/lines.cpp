// SPDX-License-Identifier: Zlib
// The painter's one-pixel line: its fixed-point steps along the major axis.
// May use: the standard library only.
#include "graphics/raster/lines.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

namespace vantry::gfx::raster {
namespace {

// Whether a line's end is at most a pixel outside the buffer, where the painter does not clip.
bool NearBuffer(int c, int size) {
    return c >= -1 && c <= size + 1;
}

}  // namespace

// The painter's rule: along the major axis every pixel from end to end; across it, a 16.16
// fixed-point position that starts half a step in (rounded the painter's way) and moves by the
// slope truncated toward zero. The pixels stay within the ends' box, so a line whose ends are
// both on the buffer needs no test per pixel.
bool StrokeLine(const Pixels &buffer, int x1, int y1, int x2, int y2, std::uint32_t color) {
    const int width = buffer.width, height = buffer.height;
    if (width > kMaxSide || height > kMaxSide) return false;
    if (!NearBuffer(x1, width) || !NearBuffer(x2, width) || !NearBuffer(y1, height) || !NearBuffer(y2, height)) return false;
    const bool inside = x1 >= 0 && x2 >= 0 && y1 >= 0 && y2 >= 0 && x1 < width && x2 < width && y1 < height && y2 < height;
    auto plot = [&](int h, int v) {
        if (h >= 0 && h < width && v >= 0 && v < height) buffer.row(v)[h] = color;
    };
    if (x1 == x2 && y1 == y2) {
        plot(x1, y1);
        return true;
    }
    if (std::abs(x2 - x1) < std::abs(y2 - y1)) {
        if (y1 > y2) std::swap(x1, x2), std::swap(y1, y2);
        const int step = int(std::int64_t(x2 - x1) * 65536 / (y2 - y1));
        int x = x1 * 65536 + (step > 0 ? step - (step >> 1) : 0);
        if (inside) {
            std::uint32_t *row = buffer.row(y1);
            for (int y = y1; y <= y2; ++y, x += step, row += width) row[x >> 16] = color;
        } else {
            for (int y = y1; y <= y2; ++y, x += step) plot(x >> 16, y);
        }
    } else {
        if (x1 > x2) std::swap(x1, x2), std::swap(y1, y2);
        const int step = int(std::int64_t(y2 - y1) * 65536 / (x2 - x1));
        int y = y1 * 65536 + (step > 0 ? step - (step >> 1) : 0);
        if (inside) {
            std::uint32_t *pixels = buffer.rows;
            for (int x = x1; x <= x2; ++x, y += step) pixels[std::size_t(y >> 16) * std::size_t(width) + std::size_t(x)] = color;
        } else {
            for (int x = x1; x <= x2; ++x, y += step) plot(x, y >> 16);
        }
    }
    return true;
}

}  // namespace vantry::gfx::raster
