// SPDX-License-Identifier: Zlib
// For the graphics tests: the buffer's painted pixels as a set, and their bounding box.
#pragma once

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>

#include "tests/support/graphics_seam.h"

namespace buffer_pixels {

using Pixel = std::pair<int, int>;  // (h, v)
using PixelSet = std::set<Pixel>;

// Every pixel of the buffer that is not white.
inline PixelSet Painted() {
    PixelSet painted;
    const vantry::seam::PixelRect bounds = vantry::seam::osWindow->bounds();
    for (int v = 0; v < bounds.bottom; ++v) {
        for (int h = 0; h < bounds.right; ++h) {
            if (vantry::seam::osWindow->pixel(h, v) != 0xFFFFFFFFu) painted.insert({h, v});
        }
    }
    return painted;
}

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -(1 << 30), bottom = -(1 << 30);
};

inline Box BoundsOf(const PixelSet &pixels) {
    Box box;
    for (auto [h, v] : pixels) {
        box.left = std::min(box.left, h);
        box.right = std::max(box.right, h);
        box.top = std::min(box.top, v);
        box.bottom = std::max(box.bottom, v);
    }
    return box;
}

}  // namespace buffer_pixels
