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
// rounded. The channels are spread over a 64-bit word, red and blue in the low half and green in
// the high, 16 bits each, so that two products blend all three.
inline std::uint64_t SpreadChannels(std::uint32_t x) {
    return (x & 0xFF00FFu) | (std::uint64_t(x & 0xFF00u) << 32);
}
inline std::uint32_t Blend(std::uint32_t dest, std::uint32_t color, unsigned alpha) {
    std::uint64_t s = SpreadChannels(color) * alpha + SpreadChannels(dest) * (255 - alpha) + 0x0000800000800080u;
    s = (s + ((s >> 8) & 0x0000FF0000FF00FFu)) >> 8;
    return 0xFF000000u | (std::uint32_t(s) & 0xFF00FFu) | (std::uint32_t(s >> 32) & 0xFF00u);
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
