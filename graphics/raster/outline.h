// SPDX-License-Identifier: Zlib
// A region's outline as it is recorded: closed contours of pixel-corner points, and whole ovals.
// May use: the standard library only.
#pragma once

#include <cstddef>
#include <vector>

#include "graphics/raster/pixels.h"

namespace vantry::gfx::raster {

// Contour i runs from points[starts[i]] up to starts[i + 1] or the end, and closes back to its
// first point. Kept from one region to the next, so that recording allocates only when an
// outline outgrows every one before it.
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

}  // namespace vantry::gfx::raster
