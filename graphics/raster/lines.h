// SPDX-License-Identifier: Zlib
// The painter's one-pixel line, written straight into the buffer.
// May use: the standard library only.
#pragma once

#include <cstdint>

#include "graphics/raster/pixels.h"

namespace vantry::gfx::raster {

// Beyond this size the painter's fixed-point line arithmetic is not reproduced here.
inline constexpr int kMaxSide = 16383;

// The painter's aliased one-pixel line with square caps (its cosmetic pen), from (x1, y1) to
// (x2, y2), both end pixels included. False, with nothing painted, when an end lies more than a
// pixel outside the buffer: the painter clips such a line first, which moves its pixels.
bool StrokeLine(const Pixels &buffer, int x1, int y1, int x2, int y2, std::uint32_t color);

}  // namespace vantry::gfx::raster
