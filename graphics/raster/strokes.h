// SPDX-License-Identifier: Zlib
// Wide and smooth strokes, written straight into the buffer: a line of any width is the set of
// pixels whose centres lie within half the width of the segment (round ends), and a run of lines
// the union of its lines (round corners). Smooth strokes blend the pen color into the pixels by
// how much of each pixel the stroke covers. Pixel (h, v) has its centre at (h, v) here, as the
// one-pixel line's ends do.
// May use: the standard library only.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "graphics/raster/pixels.h"

namespace vantry::gfx::raster {

// A point of a stroke's path, in pixels (centres at whole numbers).
struct PathPoint {
    double x = 0, y = 0;
};

// color over what is there, alpha 0 (keeps dest exactly) to 255 (color exactly), each channel
// rounded: red and blue in one product, green in another.
inline std::uint32_t Blend(std::uint32_t dest, std::uint32_t color, unsigned alpha) {
    const unsigned keep = 255 - alpha;
    std::uint32_t rb = (color & 0xFF00FFu) * alpha + (dest & 0xFF00FFu) * keep + 0x800080u;
    std::uint32_t g = (color & 0xFF00u) * alpha + (dest & 0xFF00u) * keep + 0x8000u;
    rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
    g = ((g + ((g >> 8) & 0xFF00u)) >> 8) & 0xFF00u;
    return 0xFF000000u | rb | g;
}

class Stroker {
public:
    // width whole pixels, 1 or more; smooth: blended edges, else every pixel all or nothing.
    void setPen(int width, bool smooth, std::uint32_t color);

    // One segment with round ends.
    void line(const Pixels &buffer, PathPoint from, PathPoint to);
    // The lines through count points, the last back to the first when closed, with round
    // corners: no pixel is painted twice, so a smooth stroke's corners are no darker than its sides.
    void path(const Pixels &buffer, const PathPoint *points, std::size_t count, bool closed);

private:
    void solidCapsule(const Pixels &buffer, PathPoint a, PathPoint b);
    void smoothCapsule(const Pixels &buffer, PathPoint a, PathPoint b);
    void coverCapsule(PathPoint a, PathPoint b);

    int width_ = 1;
    bool smooth_ = false;
    std::uint32_t color_ = 0xFF000000u;
    double radius_ = 0.5;
    // A smooth path's coverage over its bounding box, clipped to the buffer: the largest of its
    // segments' at each pixel, blended once at the end.
    std::vector<std::uint8_t> cover_;
    int coverLeft_ = 0, coverTop_ = 0, coverWidth_ = 0, coverHeight_ = 0;
    std::vector<std::pair<int, int>> coverRow_;  // Each row's first and last column covered.
};

}  // namespace vantry::gfx::raster
