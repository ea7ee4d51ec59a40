// SPDX-License-Identifier: Zlib
// The outline fill in exact integer steps: the edges that cross the buffer's rows, put in order
// of their first row, then the rows top to bottom, through two edges at a time where a convex
// shape leaves only two, and through the general pass everywhere else.
// May use: the standard library only.
#include "graphics/raster/outline_fill.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace vantry::gfx::raster {
namespace {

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

// Crossings on a row that an insertion sort puts in order faster than anything else.
constexpr std::size_t kFewCrossings = 24;

// Insertion sort for the usual handful of crossings on a row.
void SortCrossings(int *crossings, std::size_t count) {
    if (count > kFewCrossings) {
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

}  // namespace

OutlineFill::PatternRows::PatternRows(const std::uint8_t pattern[8], std::uint32_t ink, std::uint32_t paper, int firstRow)
    : pattern_(pattern), ink_(ink), paper_(paper), bits_(pattern[firstRow & 7]), row_(std::uint8_t(bits_), ink, paper) {}

bool OutlineFill::PatternRows::solidFrom(int first, int last) const {
    const int rows = std::min(last - first + 1, 8);
    for (int r = first; r < first + rows; ++r) {
        if (pattern_[r & 7] != pattern_[first & 7]) return false;
    }
    return pattern_[first & 7] == 0 || pattern_[first & 7] == 0xFF;
}

const RowPattern &OutlineFill::PatternRows::at(int row) {
    if (pattern_[row & 7] != bits_) {
        bits_ = pattern_[row & 7];
        row_ = RowPattern(std::uint8_t(bits_), ink_, paper_);
    }
    return row_;
}

// Beyond kMaxFillCoordinate either way, which the unsigned sum puts above twice that, with no
// branch per point.
bool OutlineFill::InRange(const Outline &outline) {
    constexpr unsigned kSpan = 2u * kMaxFillCoordinate;
    bool outOfRange = false;
    for (const Point &p : outline.points) {
        outOfRange |= (unsigned(p.h) + unsigned(kMaxFillCoordinate) > kSpan) | (unsigned(p.v) + unsigned(kMaxFillCoordinate) > kSpan);
    }
    return !outOfRange;
}

// The edges that cross a row of the buffer, each set at its first row there, and the rows that
// anything crosses (none when first > last).
OutlineFill::Rows OutlineFill::collectEdges(const Outline &outline, int height) {
    edges_.clear();
    Rows rows{height, -1};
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
        rows.first = std::min(rows.first, top);
        rows.last = std::max(rows.last, bottom);
    };
    for (std::size_t c = 0; c < outline.contourCount(); ++c) {
        const std::size_t start = outline.starts[c], count = outline.contourEnd(c) - start;
        if (count < 2) continue;
        const Point *points = outline.points.data() + start;
        for (std::size_t i = 0; i + 1 < count; ++i) addEdge(points[i], points[i + 1]);
        addEdge(points[count - 1], points[0]);  // The closing edge.
    }
    for (const Outline::OvalShape &o : outline.ovals) {
        rows.first = std::min(rows.first, std::max(0, int(std::floor(o.yc - o.b))));
        rows.last = std::max(rows.last, std::min(height - 1, int(std::ceil(o.yc + o.b))));
    }
    return rows;
}

// Edges in order of their first row: a handful sorted in place, more counted by row, then
// placed, which costs a pass over the rows.
void OutlineFill::orderEdges(Rows rows) {
    const std::size_t edgeCount = edges_.size();
    order_.resize(edgeCount);
    if (edgeCount <= 16) {
        for (std::size_t i = 0; i < edgeCount; ++i) {
            const int top = edges_[i].firstRow;
            std::size_t j = i;
            for (; j > 0 && edges_[std::size_t(order_[j - 1])].firstRow > top; --j) order_[j] = order_[j - 1];
            order_[j] = int(i);
        }
        return;
    }
    const int count = rows.last - rows.first + 1;
    rowStarts_.assign(std::size_t(count) + 1, 0);
    for (const Edge &e : edges_) ++rowStarts_[std::size_t(e.firstRow - rows.first) + 1];
    for (int r = 0; r < count; ++r) rowStarts_[std::size_t(r) + 1] += rowStarts_[std::size_t(r)];
    for (std::size_t i = 0; i < edgeCount; ++i) {
        const std::size_t slot = std::size_t(edges_[i].firstRow - rows.first);
        order_[std::size_t(rowStarts_[slot]++)] = int(i);
    }
}

// Two edges and nothing else, the whole of a convex polygon's rows between two corners: rows on
// from row, both edges held in registers, until one of them ends or the next edge in order
// (next) starts. Each row's one run lies between their crossings: the run paintRow would paint.
// The last row painted.
int OutlineFill::paintTwoEdgeRows(int row, std::size_t next, const Pixels &buffer, PatternRows &pattern) {
    Edge *const active = active_.data();
    int end = std::min(active[0].lastRow, active[1].lastRow);
    if (next < edges_.size()) end = std::min(end, edges_[std::size_t(order_[next])].firstRow - 1);
    Edge a = active[0], b = active[1];
    const int width = buffer.width;
    // Upright edges at or beyond both sides in one color: the rows are one run of the buffer,
    // filled at once as memset would (a window cleared with a region, a full-width band).
    if (a.stepQ == 0 && a.stepR == 0 && b.stepQ == 0 && b.stepR == 0 && std::min(a.q, b.q) <= 0 &&
        std::max(a.q, b.q) >= width && pattern.solidFrom(row, end)) {
        pattern.at(row).fillSolid(buffer.row(row), std::size_t(width) * std::size_t(end - row + 1));
        return end;
    }
    std::uint32_t *line = buffer.row(row);
    for (;; ++row, line += width) {
        pattern.at(row).fill(line, std::max(std::min(a.q, b.q), 0), std::min(std::max(a.q, b.q) - 1, width - 1));
        a.stepDown();
        b.stepDown();
        if (row == end) break;
    }
    active[0] = a;
    active[1] = b;
    return row;
}

// The active edges in order of their crossing on this row, those from firstArrival on having
// come in at this row. The others keep their order from one row to the next unless two cross,
// so the few that swapped move a short way each (an outline whose edges cross all over is
// sorted outright once the moves pass a few for each edge); the arrivals, sorted on their own,
// are merged in from the back.
void OutlineFill::orderActiveEdges(std::size_t firstArrival) {
    Edge *const active = active_.data();
    const auto byCrossing = [](const Edge &a, const Edge &b) { return a.q < b.q; };
    std::size_t movesLeft = 4 * firstArrival + 16;
    for (std::size_t i = 1; i < firstArrival; ++i) {
        if (active[i - 1].q <= active[i].q) continue;
        const Edge e = active[i];
        std::size_t j = i;
        for (; j > 0 && active[j - 1].q > e.q; --j) active[j] = active[j - 1];
        active[j] = e;
        const std::size_t moved = i - j;
        if (moved > movesLeft) {
            std::sort(active, active + firstArrival, byCrossing);
            break;
        }
        movesLeft -= moved;
    }
    if (firstArrival == activeCount_) return;
    arrivals_.assign(active + firstArrival, active + activeCount_);
    std::sort(arrivals_.begin(), arrivals_.end(), byCrossing);
    std::size_t from = firstArrival, to = activeCount_, arrival = arrivals_.size();
    while (arrival > 0) {
        if (from > 0 && active[from - 1].q > arrivals_[arrival - 1].q) {
            active[--to] = active[--from];
        } else {
            active[--to] = arrivals_[--arrival];
        }
    }
}

// Any row: the active edges in order, each one's crossing, then a step down (an edge past its
// last row leaves), each oval's two crossings put among them; the centres from one crossing up
// to, not including, the next are inside.
void OutlineFill::paintRow(int row, std::size_t firstArrival, const Outline &outline, const Pixels &buffer,
                           PatternRows &pattern) {
    // A handful of crossings, the usual row, are sorted on their own below; more come out of
    // edges kept in order.
    const bool edgesInOrder = activeCount_ > kFewCrossings;
    if (edgesInOrder) orderActiveEdges(firstArrival);
    Edge *const active = active_.data();
    int *const crossings = crossings_.data();
    std::size_t count = 0, kept = 0;
    for (std::size_t i = 0; i < activeCount_; ++i) {
        // Stepped in a copy and stored whole: the next row reads it whole, which a store of
        // single fields just before would make wait.
        Edge e = active[i];
        if (e.lastRow < row) continue;
        crossings[count++] = e.q;
        e.stepDown();
        active[kept++] = e;
    }
    activeCount_ = kept;
    const std::size_t edgeCrossings = count;
    const double y = row + 0.5;
    for (const Outline::OvalShape &o : outline.ovals) {
        const double d = (y - o.yc) / o.b;
        if (d <= -1 || d >= 1) continue;
        const double half = o.a * std::sqrt(1 - d * d);
        crossings[count++] = int(std::ceil(o.xc - half - 0.5));
        crossings[count++] = int(std::ceil(o.xc + half - 0.5));
    }
    if (count < 2) return;
    if (!edgesInOrder || count > edgeCrossings) SortCrossings(crossings, count);
    const RowPattern &tiles = pattern.at(row);
    std::uint32_t *line = buffer.row(row);
    for (std::size_t i = 0; i + 1 < count; i += 2) {
        tiles.fill(line, std::max(crossings[i], 0), std::min(crossings[i + 1] - 1, buffer.width - 1));
    }
}

bool OutlineFill::fill(const Outline &outline, const Pixels &buffer, const std::uint8_t pattern[8], std::uint32_t ink,
                       std::uint32_t paper) {
    if (!InRange(outline)) return false;
    if (!buffer.rows || buffer.height <= 0) return true;
    const Rows rows = collectEdges(outline, buffer.height);
    if (rows.first > rows.last) return true;
    orderEdges(rows);

    // Room for every edge and oval at once, so that the rows write without growing anything.
    const std::size_t edgeCount = edges_.size();
    active_.resize(edgeCount);
    crossings_.resize(edgeCount + 2 * outline.ovals.size());
    activeCount_ = 0;
    std::size_t next = 0;
    PatternRows patternRows(pattern, ink, paper, rows.first);
    for (int row = rows.first; row <= rows.last; ++row) {
        const std::size_t firstArrival = activeCount_;
        for (; next < edgeCount && edges_[std::size_t(order_[next])].firstRow <= row; ++next) {
            active_[activeCount_++] = edges_[std::size_t(order_[next])];
        }
        if (activeCount_ == 2 && outline.ovals.empty() && active_[0].lastRow >= row && active_[1].lastRow >= row) {
            row = paintTwoEdgeRows(row, next, buffer, patternRows);
        } else {
            paintRow(row, firstArrival, outline, buffer, patternRows);
        }
    }
    return true;
}

}  // namespace vantry::gfx::raster
