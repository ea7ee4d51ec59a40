// SPDX-License-Identifier: Zlib
// Runs of pixels along one row in one row of an 8x8 two-color pattern: the fills' last step.
// Short runs here, long ones in the instruction set's build (span_kernels.h).
// May use: the standard library only.
#pragma once

#include <cstdint>

#include "graphics/raster/span_kernels.h"

namespace vantry::gfx::raster {

// One row of an 8x8 pattern in two colors, prepared once for the row: column h takes bit
// 7 - (h mod 8) of bits, 1 in ink and 0 in paper.
class RowPattern {
public:
    RowPattern(std::uint8_t bits, std::uint32_t ink, std::uint32_t paper, const SpanKernels &kernels = ActiveSpans());
    void fill(std::uint32_t *row, int first, int last) const;  // Columns first..last.
    // Whether every column takes the same pixel; then any count of pixels from at, rows on
    // end, take it from fillSolid.
    bool solid() const { return solid_; }
    void fillSolid(std::uint32_t *at, std::size_t count) const;

private:
    std::uint32_t tile_[16];  // The row's eight pixels twice, so that any column starts a run of 8.
    bool solid_;
    const SpanKernels *kernels_;
};

// count pixels from at in one color, count from 1 to 16: every length with one branch.
void FillShort(std::uint32_t *at, std::size_t count, std::uint32_t pixel);

}  // namespace vantry::gfx::raster
