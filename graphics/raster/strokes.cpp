// SPDX-License-Identifier: Zlib
// Wide and smooth strokes: each segment is a capsule (the points within the pen's half width of
// it), painted row by row between the columns where the row crosses it.
// May use: the standard library only.
#include "graphics/raster/strokes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vantry::gfx::raster {
namespace {

// Pixels whose centre lies on the edge itself, to rounding, belong to the stroke.
constexpr double kEdge = 1e-9;

// The columns of row y within distance r of the segment from a to b: false when there are none.
bool RowSpan(PathPoint a, PathPoint b, double r, double y, double &lo, double &hi) {
    lo = std::numeric_limits<double>::infinity();
    hi = -lo;
    auto cap = [&](PathPoint c) {
        const double dy = y - c.y, q = r * r - dy * dy;
        if (q < 0) return;
        const double half = std::sqrt(q);
        lo = std::min(lo, c.x - half);
        hi = std::max(hi, c.x + half);
    };
    cap(a);
    cap(b);
    const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
    if (length2 == 0) return lo <= hi;
    // The band beside the segment: within r of its line, and between the normals at its ends.
    const double across = y - a.y;
    double bandLo, bandHi;
    if (dy == 0) {
        if (std::fabs(across) > r) return lo <= hi;
        bandLo = std::min(a.x, b.x);
        bandHi = std::max(a.x, b.x);
    } else {
        const double reach = r * std::sqrt(length2);
        const double p1 = a.x + (across * dx - reach) / dy, p2 = a.x + (across * dx + reach) / dy;
        bandLo = std::min(p1, p2);
        bandHi = std::max(p1, p2);
        if (dx != 0) {
            const double t1 = a.x - across * dy / dx, t2 = a.x + (length2 - across * dy) / dx;
            bandLo = std::max(bandLo, std::min(t1, t2));
            bandHi = std::min(bandHi, std::max(t1, t2));
        } else if (across * dy < 0 || across * dy > length2) {
            return lo <= hi;
        }
    }
    if (bandLo <= bandHi) {
        lo = std::min(lo, bandLo);
        hi = std::max(hi, bandHi);
    }
    return lo <= hi;
}

double DistanceToSegment(PathPoint a, PathPoint b, double x, double y) {
    const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = x - (a.x + t * dx), ey = y - (a.y + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

// Rows first..last of the capsule of radius r, clipped to a height rows tall, and on each the
// columns it crosses clipped to width: visit(v, first column, last column).
template <typename Visit>
void ForEachRow(PathPoint a, PathPoint b, double r, int width, int height, Visit visit) {
    const double top = std::min(a.y, b.y) - r, bottom = std::max(a.y, b.y) + r;
    if (!(bottom >= 0 && top <= height - 1)) return;  // Also false for NaN.
    const int first = std::max(0, int(std::ceil(top - kEdge))), last = std::min(height - 1, int(std::floor(bottom + kEdge)));
    for (int v = first; v <= last; ++v) {
        double lo, hi;
        if (!RowSpan(a, b, r, v, lo, hi)) continue;
        if (hi < 0 || lo > width - 1) continue;
        const int from = std::max(0, int(std::ceil(lo - kEdge))), to = std::min(width - 1, int(std::floor(hi + kEdge)));
        if (from <= to) visit(v, from, to);
    }
}

// How much of the pixel at distance d from the path a stroke of half width r covers.
inline unsigned Coverage(double r, double d) {
    const double c = r + 0.5 - d;
    return c >= 1 ? 255u : c <= 0 ? 0u : unsigned(c * 255 + 0.5);
}

}  // namespace

void Stroker::setPen(int width, bool smooth, std::uint32_t color) {
    width_ = std::max(width, 1);
    smooth_ = smooth;
    color_ = color;
    radius_ = width_ / 2.0;
}

// An even width has no middle pixel: its path runs half a pixel up and left of the pixel centres,
// so that a level line of width 2 covers its own row and the one above, as the painter's does.
void Stroker::solidCapsule(const Pixels &buffer, PathPoint a, PathPoint b) {
    if (width_ % 2 == 0) {
        a = {a.x - 0.5, a.y - 0.5};
        b = {b.x - 0.5, b.y - 0.5};
    }
    ForEachRow(a, b, radius_, buffer.width, buffer.height, [&](int v, int from, int to) {
        std::fill(buffer.row(v) + from, buffer.row(v) + to + 1, color_);
    });
}

void Stroker::smoothCapsule(const Pixels &buffer, PathPoint a, PathPoint b) {
    ForEachRow(a, b, radius_ + 0.5, buffer.width, buffer.height, [&](int v, int from, int to) {
        std::uint32_t *row = buffer.row(v);
        for (int h = from; h <= to; ++h) {
            const unsigned alpha = Coverage(radius_, DistanceToSegment(a, b, h, v));
            if (alpha == 255) {
                row[h] = color_;
            } else if (alpha) {
                row[h] = Blend(row[h], color_, alpha);
            }
        }
    });
}

void Stroker::coverCapsule(PathPoint a, PathPoint b) {
    a = {a.x - coverLeft_, a.y - coverTop_};
    b = {b.x - coverLeft_, b.y - coverTop_};
    ForEachRow(a, b, radius_ + 0.5, coverWidth_, coverHeight_, [&](int v, int from, int to) {
        std::uint8_t *row = cover_.data() + std::size_t(v) * std::size_t(coverWidth_);
        for (int h = from; h <= to; ++h) {
            const unsigned alpha = Coverage(radius_, DistanceToSegment(a, b, h, v));
            if (alpha > row[h]) row[h] = std::uint8_t(alpha);
        }
    });
}

void Stroker::line(const Pixels &buffer, PathPoint from, PathPoint to) {
    if (smooth_) {
        smoothCapsule(buffer, from, to);
    } else {
        solidCapsule(buffer, from, to);
    }
}

void Stroker::path(const Pixels &buffer, const PathPoint *points, std::size_t count, bool closed) {
    if (count == 0) return;
    if (!smooth_) {
        // All or nothing: a pixel painted twice is painted the same.
        if (count == 1) solidCapsule(buffer, points[0], points[0]);
        for (std::size_t i = 1; i < count; ++i) solidCapsule(buffer, points[i - 1], points[i]);
        if (closed && count > 2) solidCapsule(buffer, points[count - 1], points[0]);
        return;
    }
    double left = points[0].x, right = left, top = points[0].y, bottom = top;
    for (std::size_t i = 1; i < count; ++i) {
        left = std::min(left, points[i].x);
        right = std::max(right, points[i].x);
        top = std::min(top, points[i].y);
        bottom = std::max(bottom, points[i].y);
    }
    const double reach = radius_ + 1;
    if (!(right + reach >= 0 && left - reach <= buffer.width - 1 && bottom + reach >= 0 && top - reach <= buffer.height - 1)) return;
    coverLeft_ = std::max(0, int(std::floor(left - reach)));
    coverTop_ = std::max(0, int(std::floor(top - reach)));
    coverWidth_ = std::min(buffer.width - 1, int(std::ceil(right + reach))) - coverLeft_ + 1;
    coverHeight_ = std::min(buffer.height - 1, int(std::ceil(bottom + reach))) - coverTop_ + 1;
    cover_.assign(std::size_t(coverWidth_) * std::size_t(coverHeight_), 0);
    if (count == 1) coverCapsule(points[0], points[0]);
    for (std::size_t i = 1; i < count; ++i) coverCapsule(points[i - 1], points[i]);
    if (closed && count > 2) coverCapsule(points[count - 1], points[0]);
    for (int v = 0; v < coverHeight_; ++v) {
        const std::uint8_t *cover = cover_.data() + std::size_t(v) * std::size_t(coverWidth_);
        std::uint32_t *row = buffer.row(coverTop_ + v) + coverLeft_;
        for (int h = 0; h < coverWidth_; ++h) {
            if (cover[h] == 255) {
                row[h] = color_;
            } else if (cover[h]) {
                row[h] = Blend(row[h], color_, cover[h]);
            }
        }
    }
}

}  // namespace vantry::gfx::raster
