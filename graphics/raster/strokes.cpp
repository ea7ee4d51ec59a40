// SPDX-License-Identifier: Zlib
// Wide and smooth strokes: each segment is a capsule (the points within the pen's half width of
// it), painted row by row between the columns where the row crosses it.
// May use: the standard library only.
#include "graphics/raster/strokes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace vantry::gfx::raster {
namespace {

// Pixels whose centre lies on the edge itself, to rounding, belong to the stroke.
constexpr double kEdge = 1e-9;

// Floor and ceiling of a value in int's range, without a call.
inline int Floor(double x) {
    const int i = int(x);
    return i - (double(i) > x);
}
inline int Ceil(double x) {
    const int i = int(x);
    return i + (double(i) < x);
}
// Clamped to int's range first: the rows and columns asked for are then clipped to the buffer.
inline double InIntRange(double x) {
    return std::clamp(x, -2e9, 2e9);
}

// A segment from a to b and the points within r of it (its capsule), with what every row and
// pixel of it needs worked out once.
struct Capsule {
    PathPoint a, b;
    double r;
    double dx, dy, length2;
    double reach;          // r times the length: the band's half width, scaled as the cross product is.
    double tStep, pStep;   // Along and across the segment, per column (in length units for p).
    double invDx, invDy, invLength;

    Capsule(PathPoint from, PathPoint to, double radius) : a(from), b(to), r(radius) {
        dx = b.x - a.x;
        dy = b.y - a.y;
        length2 = dx * dx + dy * dy;
        const double length = std::sqrt(length2);
        reach = r * length;
        tStep = length2 > 0 ? dx / length2 : 0;
        pStep = length > 0 ? dy / length : 0;
        invDx = dx != 0 ? 1 / dx : 0;
        invDy = dy != 0 ? 1 / dy : 0;
        invLength = length > 0 ? 1 / length : 0;
    }

    // The columns of row y the capsule crosses: false when there are none.
    bool rowSpan(double y, double &lo, double &hi) const {
        lo = std::numeric_limits<double>::infinity();
        hi = -lo;
        auto cap = [&](PathPoint c) {
            const double ry = y - c.y, q = r * r - ry * ry;
            if (q < 0) return;
            const double half = std::sqrt(q);
            lo = std::min(lo, c.x - half);
            hi = std::max(hi, c.x + half);
        };
        cap(a);
        cap(b);
        if (length2 == 0) return lo <= hi;
        // The band beside the segment: within r of its line, and between the normals at its ends.
        const double across = y - a.y;
        double bandLo, bandHi;
        if (dy == 0) {
            if (std::fabs(across) > r) return lo <= hi;
            bandLo = std::min(a.x, b.x);
            bandHi = std::max(a.x, b.x);
        } else {
            const double p1 = a.x + (across * dx - reach) * invDy, p2 = a.x + (across * dx + reach) * invDy;
            bandLo = std::min(p1, p2);
            bandHi = std::max(p1, p2);
            if (dx != 0) {
                const double t1 = a.x - across * dy * invDx, t2 = a.x + (length2 - across * dy) * invDx;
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

    // Rows of the capsule clipped to a height rows tall, and on each the columns it crosses
    // clipped to width: visit(v, first column, last column).
    template <typename Visit>
    void forEachRow(int width, int height, Visit visit) const {
        const double top = std::min(a.y, b.y) - r, bottom = std::max(a.y, b.y) + r;
        if (!(bottom >= 0 && top <= height - 1)) return;  // Also false for NaN.
        const int first = std::max(0, Ceil(InIntRange(top - kEdge))), last = std::min(height - 1, Floor(InIntRange(bottom + kEdge)));
        for (int v = first; v <= last; ++v) {
            double lo, hi;
            if (!rowSpan(v, lo, hi)) continue;
            if (hi < 0 || lo > width - 1) continue;
            const int from = std::max(0, Ceil(InIntRange(lo - kEdge))), to = std::min(width - 1, Floor(InIntRange(hi + kEdge)));
            if (from <= to) visit(v, from, to);
        }
    }
};

// The coverage of a smooth stroke of half width half along the segment from a to b:
// cover(h, v, alpha) for the pixels on a width x height buffer near it (alpha 0 for some just
// outside). Column by column along the major axis: the stroke lies within the band of its
// line, which at each column spans the same number of pixels across, so each column is a loop
// of fixed length. There the distance to the line is the distance across times the cosine of
// the slope; in the columns near the ends, whose pixels may lie beyond the normals there, the
// distance to the segment itself.
template <bool steep, typename Cover>
void CoverSmoothAlong(PathPoint a, PathPoint b, double half, int width, int height, Cover cover) {
    const double reach = half + 0.5;
    // u along the major axis, w across it.
    double au = steep ? a.y : a.x, aw = steep ? a.x : a.y, bu = steep ? b.y : b.x, bw = steep ? b.x : b.y;
    if (au > bu) std::swap(au, bu), std::swap(aw, bw);
    const int uSize = steep ? height : width, wSize = steep ? width : height;
    const double du = bu - au, dw = bw - aw, length2 = du * du + dw * dw;
    // Clamped with comparisons the compiler turns into minimum and maximum instructions: the
    // coverage of neighbouring pixels changes too often for a branch to be guessed.
    auto alphaAt = [reach](double d) {
        double c = reach - d;
        c = c > 0 ? c : 0;
        c = c < 1 ? c : 1;
        return unsigned(int(c * 255 + 0.5));
    };
    auto put = [&](int u, int w, unsigned alpha) {
        if constexpr (steep) {
            cover(w, u, alpha);
        } else {
            cover(u, w, alpha);
        }
    };
    const double invLength2 = length2 > 0 ? 1 / length2 : 0;
    const double length = std::sqrt(length2), cosine = length > 0 ? du / length : 1, slope = du > 0 ? dw / du : 0;
    const double across = reach / cosine;  // The band's half width across a column.
    // Columns whose every pixel in the band lies between the normals at the ends.
    const double inset = across * std::fabs(dw) * du * invLength2;
    const double innerFrom = length2 > 0 ? au + inset : 1e300, innerTo = length2 > 0 ? bu - inset : -1e300;
    const double tStep = dw * invLength2;
    // The columns at reach from the ends or beyond cover nothing.
    const int first = std::max(0, Floor(InIntRange(au - reach)) + 1), last = std::min(uSize - 1, Ceil(InIntRange(bu + reach)) - 1);
    // Between the normals, 255 times the coverage in 1/65536ths, stepped by pixel in integers:
    // the band is less than 2^17 pixels across, so nothing overflows.
    const double kScale = 255.0 * 65536.0;
    const std::int64_t full = std::int64_t(reach * kScale + 0.5 * 65536.0), step = std::int64_t(cosine * kScale + 0.5);
    // The band's middle and half width in 1/65536ths of a pixel, for the columns between the
    // normals; the middle lies within 2^31 pixels of the buffer there (or the column is clipped
    // away), so nothing overflows.
    const double kFix = 65536.0;
    const std::int64_t acrossFix = std::int64_t(across * kFix);
    for (int u = first; u <= last; ++u) {
        const double wc = aw + (u - au) * slope;
        if (u >= innerFrom && u <= innerTo) {
            const std::int64_t middle = std::int64_t(InIntRange(wc) * kFix);
            const int from = int(std::max<std::int64_t>(((middle - acrossFix) >> 16) + 1, 0));
            const int to = int(std::min<std::int64_t>((middle + acrossFix + 65535) >> 16, wSize));
            if (from >= to) continue;
            std::int64_t x = ((std::int64_t(from) << 16) - middle) * step >> 16;
            for (int w = from; w < to; ++w, x += step) {
                std::int64_t c = full - (x < 0 ? -x : x);
                c = c > 0 ? c : 0;
                c = c < 255 * 65536 ? c : 255 * 65536;
                const unsigned alpha = unsigned(c >> 16);
                if (alpha) put(u, w, alpha);
            }
            continue;
        }
        // Only the pixels strictly inside the band: those on or beyond its edges are covered by
        // nothing, so they are passed over rather than blended with nothing.
        const int from = std::max(Floor(InIntRange(wc - across)) + 1, 0), to = std::min(Ceil(InIntRange(wc + across)), wSize);
        // Near the ends: where the pixel lies between the normals at the ends, its distance
        // to the segment is its distance to the line, else that to the nearer end.
        double t = ((u - au) * du + (from - aw) * dw) * invLength2;
        for (int w = from; w < to; ++w, t += tStep) {
            double d;
            if (t < 0) {
                const double eu = u - au, ew = w - aw;
                d = std::sqrt(eu * eu + ew * ew);
            } else if (t > 1) {
                const double eu = u - bu, ew = w - bw;
                d = std::sqrt(eu * eu + ew * ew);
            } else {
                d = std::fabs((w - wc) * cosine);
            }
            const unsigned alpha = alphaAt(d);
            if (alpha) put(u, w, alpha);
        }
    }
}

template <typename Cover>
void CoverSmooth(PathPoint a, PathPoint b, double half, int width, int height, Cover cover) {
    if (std::fabs(b.y - a.y) > std::fabs(b.x - a.x)) {
        CoverSmoothAlong<true>(a, b, half, width, height, cover);
    } else {
        CoverSmoothAlong<false>(a, b, half, width, height, cover);
    }
}

}  // namespace

// Every point of a path and of the buffer lies within 16-bit coordinates, less than 2^17 apart:
// a pen 2^18 pixels wide covers all of the buffer already, and wider ones are drawn as that one,
// which keeps every sum of columns well within int.
constexpr int kWidest = 1 << 18;

void Stroker::setPen(int width, bool smooth, std::uint32_t color) {
    width_ = std::clamp(width, 1, kWidest);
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
    Capsule(a, b, radius_).forEachRow(buffer.width, buffer.height, [&](int v, int from, int to) {
        std::fill(buffer.row(v) + from, buffer.row(v) + to + 1, color_);
    });
}

void Stroker::smoothCapsule(const Pixels &buffer, PathPoint a, PathPoint b) {
    // Copies, which the pixels written cannot alias: nothing is read again after each write.
    std::uint32_t *const rows = buffer.rows;
    const std::size_t width = std::size_t(buffer.width);
    const std::uint32_t color = color_, opaque = color_ | 0xFF000000u;
    CoverSmooth(a, b, radius_, buffer.width, buffer.height, [rows, width, color, opaque](int h, int v, unsigned alpha) {
        std::uint32_t &pixel = rows[std::size_t(v) * width + std::size_t(h)];
        pixel = alpha == 255 ? opaque : Blend(pixel, color, alpha);
    });
}

void Stroker::coverCapsule(PathPoint a, PathPoint b) {
    a = {a.x - coverLeft_, a.y - coverTop_};
    b = {b.x - coverLeft_, b.y - coverTop_};
    std::uint8_t *const cover = cover_.data();
    std::pair<int, int> *const rows = coverRow_.data();
    const std::size_t width = std::size_t(coverWidth_);
    CoverSmooth(a, b, radius_, coverWidth_, coverHeight_, [cover, rows, width](int h, int v, unsigned alpha) {
        std::uint8_t &covered = cover[std::size_t(v) * width + std::size_t(h)];
        covered = std::uint8_t(std::max<unsigned>(covered, alpha));
        std::pair<int, int> &columns = rows[v];
        columns.first = std::min(columns.first, h);
        columns.second = std::max(columns.second, h);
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
    // Zero between paths: only the columns each row covered are cleared after blending.
    const std::size_t size = std::size_t(coverWidth_) * std::size_t(coverHeight_);
    if (cover_.size() < size) cover_.resize(size, 0);
    coverRow_.assign(std::size_t(coverHeight_), {coverWidth_, -1});
    if (count == 1) coverCapsule(points[0], points[0]);
    for (std::size_t i = 1; i < count; ++i) coverCapsule(points[i - 1], points[i]);
    if (closed && count > 2) coverCapsule(points[count - 1], points[0]);
    for (int v = 0; v < coverHeight_; ++v) {
        const int from = coverRow_[std::size_t(v)].first, to = coverRow_[std::size_t(v)].second;
        if (from > to) continue;
        std::uint8_t *cover = cover_.data() + std::size_t(v) * std::size_t(coverWidth_);
        std::uint32_t *row = buffer.row(coverTop_ + v) + coverLeft_;
        // A curve's rows are mostly empty between its sides: passed over eight columns at a time.
        for (int h = from; h <= to;) {
            if (to - h >= 7) {
                std::uint64_t eight;
                std::memcpy(&eight, cover + h, sizeof eight);
                if (eight == 0) {
                    h += 8;
                    continue;
                }
            }
            if (cover[h] == 255) {
                row[h] = color_;
            } else if (cover[h]) {
                row[h] = Blend(row[h], color_, cover[h]);
            }
            ++h;
        }
        std::fill(cover + from, cover + to + 1, std::uint8_t(0));
    }
}

}  // namespace vantry::gfx::raster
