// SPDX-License-Identifier: Zlib
// Painting straight into the buffer's 32-bit rows where that is faster than the painter and paints
// the very same pixels: the painter's one-pixel line, pattern spans a row at a time, and the
// scanline fill of a region outline with its buffers kept from one region to the next. No Qt
// here; the surface (qt_surface.cpp, qt_region.cpp) decides when these are used.
// May use: the standard library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vantry::gfx::raster {

// The buffer's pixels, row after row, width pixels to a row.
struct Pixels {
    std::uint32_t *rows = nullptr;
    int width = 0, height = 0;
    std::uint32_t *row(int v) const { return rows + std::size_t(v) * std::size_t(width); }
};

// Beyond this size the painter's fixed-point line arithmetic is not reproduced here.
inline constexpr int kMaxSide = 16383;

// The painter's aliased one-pixel line with square caps (its cosmetic pen), from (x1, y1) to
// (x2, y2), both end pixels included. False, with nothing painted, when an end lies more than a
// pixel outside the buffer: the painter clips such a line first, which moves its pixels.
bool StrokeLine(const Pixels &buffer, int x1, int y1, int x2, int y2, std::uint32_t color);

// One row of an 8x8 pattern in two colors, prepared once for the row: column h takes bit
// 7 - (h mod 8) of bits, 1 in ink and 0 in paper.
class RowPattern {
public:
    RowPattern(std::uint8_t bits, std::uint32_t ink, std::uint32_t paper);
    void fill(std::uint32_t *row, int first, int last) const;  // Columns first..last.

private:
    std::uint32_t tile_[16];  // The row's eight pixels twice, so that any column starts a run of 8.
    bool solid_;
};

struct Point {
    int h = 0, v = 0;
    bool operator==(const Point &) const = default;
};

// A region outline: closed contours of pixel-corner points, one after another in points (contour
// i from starts[i] up to starts[i + 1] or the end), and whole ovals. Kept from one region to
// the next, so that recording allocates only when an outline outgrows every one before it.
struct Outline {
    struct OvalShape {
        double xc, yc, a, b;  // Centre and radii, in pixel-corner coordinates.
    };
    bool recording = false;
    std::vector<Point> points;
    std::vector<std::size_t> starts;
    std::vector<OvalShape> ovals;

    // Whether the next line goes on from the outline's end: settled by each move, so that a
    // line need not read back the pen that the move has just written (a wide read of two
    // narrow writes waits for them). Clear until the first line.
    bool joins = false;
    void moveTo(int h, int v) { joins = !points.empty() && points.back().h == h && points.back().v == v; }
    // A line from the pen to (h, v). The pen (the surface's, with x() and y()) is read only when
    // the line starts a new contour there.
    template <typename Pen>
    void lineTo(const Pen &from, int h, int v) {
        if (!joins) {
            starts.push_back(points.size());
            points.push_back({from.x(), from.y()});
            joins = true;
        }
        points.push_back({h, v});
    }

    // Lines from the pen through count points (each with h and v): as many lineTo calls.
    template <typename Pen, typename Points>
    void lineThrough(const Pen &from, const Points *through, std::size_t count) {
        if (!joins) {
            starts.push_back(points.size());
            points.push_back({from.x(), from.y()});
            joins = true;
        }
        const std::size_t at = points.size();
        points.resize(at + count);
        for (std::size_t i = 0; i < count; ++i) points[at + i] = {through[i].h, through[i].v};
    }

    // The same, the pen compared with the outline's end at every line: the plain surface's way.
    void lineFrom(int fromH, int fromV, int h, int v) {
        if (points.empty() || points.back().h != fromH || points.back().v != fromV) {
            starts.push_back(points.size());
            points.push_back({fromH, fromV});
        }
        points.push_back({h, v});
    }

    std::size_t contourCount() const { return starts.size(); }
    std::size_t contourEnd(std::size_t i) const { return i + 1 < starts.size() ? starts[i + 1] : points.size(); }
    void clear() {
        joins = false;
        points.clear();
        starts.clear();
        ovals.clear();
    }
};

// Corners this far from the buffer at most keep the fill's integer arithmetic exact.
inline constexpr int kMaxFillCoordinate = 1 << 16;

// The even-odd scanline fill over pixel centres of an outline, in exact integer steps along the
// contours' edges: the same pixels as the pass that computes every crossing in doubles, for
// corners within kMaxFillCoordinate. The buffers stay allocated between fills.
class OutlineFill {
public:
    // False, with nothing painted, when a corner is out of that range.
    bool fill(const Outline &outline, const Pixels &buffer, const std::uint8_t pattern[8], std::uint32_t ink,
              std::uint32_t paper);

private:
    // An edge from its upper end down, one row at a time: at row r its crossing's first pixel
    // is x0 + ceil(n / d) with n = (2(r - y0) + 1) dx - dy and d = 2 dy, kept as the quotient q
    // and the remainder rem = q d - n, 0 <= rem < d.
    struct Edge {
        int firstRow, lastRow;
        int q, rem, d, stepQ, stepR;
    };
    std::vector<Edge> edges_;
    std::vector<int> order_;  // Edge indices by first row in the buffer.
    std::vector<int> rowStarts_;  // The counting sort's runs, for many edges.
    std::vector<Edge> active_;
    std::vector<int> crossings_;
};

}  // namespace vantry::gfx::raster
