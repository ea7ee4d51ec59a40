// SPDX-License-Identifier: Zlib
// Lines, pattern spans and outline fills written straight into the buffer's rows.
// May use: the standard library.
#include "graphics/services/qt/qt_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace vantry::gfx::raster {
namespace {

// Whether a line's end is at most a pixel outside the buffer, where the painter does not clip.
bool NearBuffer(int c, int size) {
    return c >= -1 && c <= size + 1;
}

// The quotient rounded up and down, for d > 0; in 32 bits when the numbers fit, the faster division.
std::int64_t Divide(std::int64_t n, std::int64_t d) {
    if (n >= INT32_MIN && n <= INT32_MAX && d <= INT32_MAX) return std::int32_t(n) / std::int32_t(d);
    return n / d;
}
std::int64_t CeilDiv(std::int64_t n, std::int64_t d) {
    return n >= 0 ? Divide(n + d - 1, d) : -Divide(-n, d);
}
std::int64_t FloorDiv(std::int64_t n, std::int64_t d) {
    return n >= 0 ? Divide(n, d) : -Divide(-n + d - 1, d);
}

// Insertion sort for the usual handful of crossings on a row.
void SortCrossings(int *crossings, std::size_t count) {
    if (count > 24) {
        std::sort(crossings, crossings + count);
        return;
    }
    for (std::size_t i = 1; i < count; ++i) {
        const int value = crossings[i];
        std::size_t j = i;
        for (; j > 0 && crossings[j - 1] > value; --j) crossings[j] = crossings[j - 1];
        crossings[j] = value;
    }
}

// Runs too short for the wide stores to pay for their set-up (at most 16 pixels), with one branch
// whatever the length, so that rows of changing widths leave nothing to guess: from four pixels
// up, four stores of four pixels, two from the start and two ending on the end (the pixels where
// they overlap are written twice); below, three single pixels, the middle one the same as one of
// the others for fewer than three.
void FillShort(std::uint32_t *at, std::size_t count, std::uint32_t pixel) {
    using Four = std::uint32_t __attribute__((vector_size(16)));
    if (count < 4) {
        at[0] = pixel;
        at[count >> 1] = pixel;
        at[count - 1] = pixel;
        return;
    }
    const Four four = {pixel, pixel, pixel, pixel};
    const std::size_t second = std::min<std::size_t>(4, count - 4), third = std::max<std::size_t>(count, 8) - 8;
    std::memcpy(at, &four, sizeof four);
    std::memcpy(at + second, &four, sizeof four);
    std::memcpy(at + third, &four, sizeof four);
    std::memcpy(at + count - 4, &four, sizeof four);
}

// On x86-64 the long runs below are built twice, for AVX2 and for the baseline, and the loader
// picks one when the program starts. Elsewhere, and under ThreadSanitizer (whose runtime is not
// up yet when the loader asks which to use), there is one portable build of each.
#if defined(__SANITIZE_THREAD__)
#define VANTRY_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VANTRY_THREAD_SANITIZER 1
#endif
#endif
#if defined(__x86_64__) && !defined(VANTRY_THREAD_SANITIZER)
#define VANTRY_WIDEST_STORES __attribute__((target_clones("avx2", "default")))
#else
#define VANTRY_WIDEST_STORES
#endif

// Runs of more than 16 pixels in the widest stores the processor has, chosen when the program
// starts: eight pixels from the start, then eight at a time on 32-byte boundaries, and the last
// eight ending on the end (overlapping pixels written twice), so that no store but the first
// and the last straddles two cache lines.
VANTRY_WIDEST_STORES void FillSolid(std::uint32_t *at, std::size_t count, std::uint32_t pixel) {
    using Eight = std::uint32_t __attribute__((vector_size(32), aligned(32), may_alias));
    const Eight eight = {pixel, pixel, pixel, pixel, pixel, pixel, pixel, pixel};
    std::uint32_t *const end = at + count;
    std::memcpy(at, &eight, sizeof eight);
    auto *aligned = reinterpret_cast<Eight *>((reinterpret_cast<std::uintptr_t>(at) + sizeof eight) & ~std::uintptr_t(sizeof eight - 1));
    for (; reinterpret_cast<std::uint32_t *>(aligned + 1) <= end; ++aligned) *aligned = eight;
    std::memcpy(end - 8, &eight, sizeof eight);
}

// Eight pixels at a time from a tile that repeats every eight columns.
VANTRY_WIDEST_STORES void FillTiled(std::uint32_t *at, std::size_t count, const std::uint32_t *tile) {
    for (; count >= 8; count -= 8, at += 8) std::memcpy(at, tile, 8 * sizeof(std::uint32_t));
    for (std::size_t i = 0; i < count; ++i) at[i] = tile[i];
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

RowPattern::RowPattern(std::uint8_t bits, std::uint32_t ink, std::uint32_t paper) : solid_(bits == 0 || bits == 0xFF) {
    if (solid_) {
        tile_[0] = bits ? ink : paper;
        return;
    }
    for (int i = 0; i < 16; ++i) tile_[i] = (bits >> (7 - (i & 7))) & 1 ? ink : paper;
}

void RowPattern::fill(std::uint32_t *row, int first, int last) const {
    if (first > last) return;
    const std::size_t count = std::size_t(last - first) + 1;
    if (solid_ && count <= 16) {
        FillShort(row + first, count, tile_[0]);
    } else if (solid_) {
        FillSolid(row + first, count, tile_[0]);
    } else {
        FillTiled(row + first, count, tile_ + (first & 7));
    }
}

bool OutlineFill::fill(const Outline &outline, const Pixels &buffer, const std::uint8_t pattern[8], std::uint32_t ink,
                       std::uint32_t paper) {
    // Out of range: beyond kMaxFillCoordinate either way, which the unsigned sum puts above twice
    // that, with no branch per point.
    constexpr unsigned kSpan = 2u * kMaxFillCoordinate;
    bool outOfRange = false;
    for (const Point &p : outline.points) {
        outOfRange |= (unsigned(p.h) + unsigned(kMaxFillCoordinate) > kSpan) | (unsigned(p.v) + unsigned(kMaxFillCoordinate) > kSpan);
    }
    if (outOfRange) return false;
    const int width = buffer.width, height = buffer.height;
    if (!buffer.rows || height <= 0) return true;

    // The edges that cross a row of the buffer, and the rows anything crosses.
    edges_.clear();
    int firstRow = height, lastRow = -1;
    auto addEdge = [&](Point a, Point b) {
        if (a.v == b.v) return;
        if (a.v > b.v) std::swap(a, b);
        // The centres y0 <= r + 0.5 < y1: rows a.v to b.v - 1.
        const int top = std::max(a.v, 0), bottom = std::min(b.v - 1, height - 1);
        if (top > bottom) return;
        const std::int64_t dx = b.h - a.h, dy = b.v - a.v, d = 2 * dy;
        const std::int64_t n = (2 * std::int64_t(top - a.v) + 1) * dx - dy;
        // An edge one row high, the commonest in a fine polygon, halves without a division.
        const std::int64_t q = d == 2 ? (n + 1) >> 1 : CeilDiv(n, d);
        // An edge within one row never steps (many of a fine polygon's do not).
        const std::int64_t stepQ = top < bottom ? FloorDiv(2 * dx, d) : 0;
        edges_.push_back({top, bottom, int(a.h + q), int(q * d - n), int(d), int(stepQ), int(2 * dx - stepQ * d)});
        firstRow = std::min(firstRow, top);
        lastRow = std::max(lastRow, bottom);
    };
    for (std::size_t c = 0; c < outline.contourCount(); ++c) {
        const std::size_t start = outline.starts[c], count = outline.contourEnd(c) - start;
        if (count < 2) continue;
        const Point *points = outline.points.data() + start;
        for (std::size_t i = 0; i + 1 < count; ++i) addEdge(points[i], points[i + 1]);
        addEdge(points[count - 1], points[0]);  // The closing edge.
    }
    for (const Outline::OvalShape &o : outline.ovals) {
        firstRow = std::min(firstRow, std::max(0, int(std::floor(o.yc - o.b))));
        lastRow = std::max(lastRow, std::min(height - 1, int(std::ceil(o.yc + o.b))));
    }
    if (firstRow > lastRow) return true;

    // Edges in order of their first row: a handful sorted in place, more counted by row, then
    // placed, which costs a pass over the rows.
    const std::size_t edgeCount = edges_.size();
    order_.resize(edgeCount);
    if (edgeCount <= 16) {
        for (std::size_t i = 0; i < edgeCount; ++i) {
            const int top = edges_[i].firstRow;
            std::size_t j = i;
            for (; j > 0 && edges_[std::size_t(order_[j - 1])].firstRow > top; --j) order_[j] = order_[j - 1];
            order_[j] = int(i);
        }
    } else {
        const int rows = lastRow - firstRow + 1;
        rowStarts_.assign(std::size_t(rows) + 1, 0);
        for (const Edge &e : edges_) ++rowStarts_[std::size_t(e.firstRow - firstRow) + 1];
        for (int r = 0; r < rows; ++r) rowStarts_[std::size_t(r) + 1] += rowStarts_[std::size_t(r)];
        for (std::size_t i = 0; i < edgeCount; ++i) {
            const std::size_t slot = std::size_t(edges_[i].firstRow - firstRow);
            order_[std::size_t(rowStarts_[slot]++)] = int(i);
        }
    }

    // Room for every edge and oval at once, so that the rows write without growing anything.
    active_.resize(edges_.size());
    crossings_.resize(edges_.size() + 2 * outline.ovals.size());
    Edge *const active = active_.data();
    int *const crossings = crossings_.data();
    std::size_t activeCount = 0, next = 0;
    const auto stepDown = [](Edge &e) {
        e.q += e.stepQ;
        e.rem -= e.stepR;
        if (e.rem < 0) e.rem += e.d, ++e.q;
    };
    RowPattern tiles(pattern[firstRow & 7], ink, paper);
    int tileBits = pattern[firstRow & 7];
    for (int row = firstRow; row <= lastRow; ++row) {
        for (; next < edgeCount && edges_[std::size_t(order_[next])].firstRow <= row; ++next) {
            active[activeCount++] = edges_[std::size_t(order_[next])];
        }
        // Two edges and nothing else, the whole of a convex polygon's rows between two corners:
        // rows on, both edges held in registers, until one of them ends or another starts. Each
        // row's one run lies between their crossings: the run the pass over all edges below paints.
        if (activeCount == 2 && outline.ovals.empty() && active[0].lastRow >= row && active[1].lastRow >= row) {
            int end = std::min(active[0].lastRow, active[1].lastRow);
            if (next < edgeCount) end = std::min(end, edges_[std::size_t(order_[next])].firstRow - 1);
            Edge a = active[0], b = active[1];
            std::uint32_t *line = buffer.row(row);
            for (;; ++row, line += width) {
                if (pattern[row & 7] != tileBits) {
                    tileBits = pattern[row & 7];
                    tiles = RowPattern(std::uint8_t(tileBits), ink, paper);
                }
                tiles.fill(line, std::max(std::min(a.q, b.q), 0), std::min(std::max(a.q, b.q) - 1, width - 1));
                stepDown(a);
                stepDown(b);
                if (row == end) break;
            }
            active[0] = a;
            active[1] = b;
            continue;
        }
        // Each edge's crossing, then a step down; an edge past its last row leaves.
        std::size_t count = 0, kept = 0;
        for (std::size_t i = 0; i < activeCount; ++i) {
            // Stepped in a copy and stored whole: the next row reads it whole, which a store
            // of single fields just before would make wait.
            Edge e = active[i];
            if (e.lastRow < row) continue;
            crossings[count++] = e.q;
            stepDown(e);
            active[kept++] = e;
        }
        activeCount = kept;
        const double y = row + 0.5;
        for (const Outline::OvalShape &o : outline.ovals) {
            const double d = (y - o.yc) / o.b;
            if (d <= -1 || d >= 1) continue;
            const double half = o.a * std::sqrt(1 - d * d);
            crossings[count++] = int(std::ceil(o.xc - half - 0.5));
            crossings[count++] = int(std::ceil(o.xc + half - 0.5));
        }
        if (count < 2) continue;
        SortCrossings(crossings, count);

        // Centres from one crossing up to, not including, the next are inside.
        if (pattern[row & 7] != tileBits) {
            tileBits = pattern[row & 7];
            tiles = RowPattern(std::uint8_t(tileBits), ink, paper);
        }
        std::uint32_t *line = buffer.row(row);
        for (std::size_t i = 0; i + 1 < count; i += 2) {
            tiles.fill(line, std::max(crossings[i], 0), std::min(crossings[i + 1] - 1, width - 1));
        }
    }
    return true;
}

}  // namespace vantry::gfx::raster
