// SPDX-License-Identifier: Zlib
// The even-odd scanline fill of a region outline over pixel centres, in an 8x8 two-color
// pattern tiled on the buffer's grid: pixel (h, v) takes bit 7 - (h mod 8) of pattern[v mod 8],
// 1 in ink and 0 in paper. Two passes that paint the same pixels: exact integer steps along the
// edges (OutlineFill), and a crossing per edge and row in doubles (FillOutlineInDoubles), the
// reference the first is tested against and the pass for corners too far out for it.
// May use: the standard library only.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/raster/outline.h"
#include "graphics/raster/pixels.h"
#include "graphics/raster/spans.h"

namespace vantry::gfx::raster {

// Corners this far from the buffer at most keep the integer steps exact.
inline constexpr int kMaxFillCoordinate = 1 << 16;

// The integer pass, its buffers kept allocated from one fill to the next.
class OutlineFill {
public:
    // False, with nothing painted, when a corner is out of kMaxFillCoordinate's range.
    bool fill(const Outline &outline, const Pixels &buffer, const std::uint8_t pattern[8], std::uint32_t ink,
              std::uint32_t paper);

private:
    // An edge from its upper end down, one row at a time: at row r its crossing's first pixel
    // is x0 + ceil(n / d) with n = (2(r - y0) + 1) dx - dy and d = 2 dy, kept as the quotient q
    // and the remainder rem = q d - n, 0 <= rem < d.
    struct Edge {
        int firstRow, lastRow;
        int q, rem, d, stepQ, stepR;
        void stepDown() {
            q += stepQ;
            rem -= stepR;
            if (rem < 0) rem += d, ++q;
        }
    };
    struct Rows {
        int first, last;
    };
    // The pattern's row for each buffer row, made again only when the pattern's bits change.
    class PatternRows {
    public:
        PatternRows(const std::uint8_t pattern[8], std::uint32_t ink, std::uint32_t paper, int firstRow);
        const RowPattern &at(int row);
        bool solidFrom(int first, int last) const;  // One pixel on every row first..last.

    private:
        const std::uint8_t *pattern_;
        std::uint32_t ink_, paper_;
        int bits_;
        RowPattern row_;
    };

    // The steps of a fill, in order.
    static bool InRange(const Outline &outline);
    Rows collectEdges(const Outline &outline, int height);
    void orderEdges(Rows rows);
    int paintTwoEdgeRows(int row, std::size_t next, const Pixels &buffer, PatternRows &pattern);
    void orderActiveEdges(std::size_t firstArrival);
    void paintRow(int row, std::size_t firstArrival, const Outline &outline, const Pixels &buffer, PatternRows &pattern);

    std::vector<Edge> edges_;
    std::vector<int> order_;      // Edge indices by first row in the buffer.
    std::vector<int> rowStarts_;  // The counting sort's runs, for many edges.
    std::vector<Edge> active_;    // The edges that cross the row, in order of crossing; from activeCount_ on stale.
    std::size_t activeCount_ = 0;
    std::vector<Edge> arrivals_;  // The edges that came in at a row, while they are merged in.
    std::vector<int> crossings_;
};

// The plain pass: each edge's crossing with each row's centre line in doubles, a pixel at a
// time. Any corners; nothing happens without rows.
void FillOutlineInDoubles(const Outline &outline, const Pixels &buffer, const std::uint8_t pattern[8],
                          std::uint32_t ink, std::uint32_t paper);

}  // namespace vantry::gfx::raster
