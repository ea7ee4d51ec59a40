// SPDX-License-Identifier: Zlib
// The outline fill's plain pass: a crossing per edge and row in doubles, a pixel at a time.
// May use: the standard library only.
#include <algorithm>
#include <cmath>
#include <vector>

#include "graphics/raster/outline_fill.h"

namespace vantry::gfx::raster {
namespace {

// An edge that can cross a row: from its upper end (y0 < y1) to its lower one.
struct Edge {
    double x0, y0, x1, y1;
    double xAt(double y) const { return x0 + (y - y0) * (x1 - x0) / (y1 - y0); }
};

// Every non-horizontal edge of every contour, the closing edge back to its first point included.
std::vector<Edge> EdgesOf(const Outline &outline) {
    std::vector<Edge> edges;
    for (std::size_t c = 0; c < outline.contourCount(); ++c) {
        const std::size_t start = outline.starts[c], count = outline.contourEnd(c) - start;
        for (std::size_t i = 0; i < count && count > 1; ++i) {
            const Point a = outline.points[start + i], b = outline.points[start + (i + 1) % count];
            if (a.v == b.v) continue;
            if (a.v < b.v) {
                edges.push_back({double(a.h), double(a.v), double(b.h), double(b.v)});
            } else {
                edges.push_back({double(b.h), double(b.v), double(a.h), double(a.v)});
            }
        }
    }
    std::sort(edges.begin(), edges.end(), [](const Edge &a, const Edge &b) { return a.y0 < b.y0; });
    return edges;
}

}  // namespace

void FillOutlineInDoubles(const Outline &outline, const Pixels &buffer, const std::uint8_t pattern[8],
                          std::uint32_t ink, std::uint32_t paper) {
    const std::vector<Edge> edges = EdgesOf(outline);
    const int width = buffer.width, height = buffer.height;
    if (!buffer.rows || (edges.empty() && outline.ovals.empty())) return;

    // The rows the outline can reach.
    double top = height, bottom = 0;
    for (const Edge &e : edges) top = std::min(top, e.y0), bottom = std::max(bottom, e.y1);
    for (const Outline::OvalShape &o : outline.ovals) top = std::min(top, o.yc - o.b), bottom = std::max(bottom, o.yc + o.b);
    const int firstRow = std::max(0, int(std::floor(top))), lastRow = std::min(height - 1, int(std::ceil(bottom)));

    std::vector<const Edge *> active;
    std::vector<double> crossings;
    std::size_t next = 0;
    for (int row = firstRow; row <= lastRow; ++row) {
        const double y = row + 0.5;
        // An edge crosses the row when y0 <= y < y1: a vertex on the row counts once.
        while (next < edges.size() && edges[next].y0 <= y) active.push_back(&edges[next++]);
        std::erase_if(active, [y](const Edge *e) { return e->y1 <= y; });
        crossings.clear();
        for (const Edge *e : active) crossings.push_back(e->xAt(y));
        for (const Outline::OvalShape &o : outline.ovals) {
            const double d = (y - o.yc) / o.b;
            if (d <= -1 || d >= 1) continue;
            const double half = o.a * std::sqrt(1 - d * d);
            crossings.push_back(o.xc - half);
            crossings.push_back(o.xc + half);
        }
        if (crossings.size() < 2) continue;
        std::sort(crossings.begin(), crossings.end());

        // Centres from one crossing up to, not including, the next are inside.
        const std::uint8_t bits = pattern[row & 7];
        std::uint32_t tile[8];
        for (int i = 0; i < 8; ++i) tile[i] = (bits >> (7 - i)) & 1 ? ink : paper;
        std::uint32_t *line = buffer.row(row);
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            const double from = std::ceil(crossings[i] - 0.5), to = std::ceil(crossings[i + 1] - 0.5) - 1;
            const int first = int(std::max(from, 0.0)), last = int(std::min(to, width - 1.0));
            for (int x = first; x <= last; ++x) line[x] = tile[x & 7];
        }
    }
}

}  // namespace vantry::gfx::raster
