// SPDX-License-Identifier: Zlib
// Circular and elliptical arcs from the pen: framed by the surface's arc outside a region, traced
// as short segments (or a whole oval) while a region outline is being built. Plain arithmetic
// over state.h, painting inside the drawing bracket.
// May use: common/, errors/, strings/, the framework and graphics/services/; never console/ or sound/.
#include <cmath>
#include <cstdint>
#include <vector>
#include <vantry/errors.h>
#include <vantry/graphics.h>

#include "graphics/bracket.h"
#include "graphics/state.h"

namespace vantry::gfx {
namespace {

// Beyond this many segments an arc gains nothing a 16-bit buffer can show, and a radius so large
// that one pixel's angle vanishes beside t would otherwise never end the loop.
constexpr long kMaxArcSteps = 1L << 18;

struct Point {
    std::int16_t h, v;
};
std::vector<Point> arcPoints;  // Kept between arcs to spare the allocation; student thread only.

// The vertical sign that turns the screen system's downward y into counter-clockwise on screen.
double Sign() {
    return student.screenCoords ? -1.0 : 1.0;
}

// The bounding rectangle, one pixel wider and taller than the rounded diameters because the
// surface frames inside it.
PixelRect OvalRect(double xc, double yc, double rx, double ry) {
    // Wide sums: the same 16 bits in the end, and no overflow on the way.
    const int left = ScaleX(xc - rx);
    const int top = ScaleY(yc + Sign() * ry);
    const std::int64_t right = std::int64_t(left) + PixelsX(rx + rx);
    const std::int64_t bottom = std::int64_t(top) + PixelsY(ry + ry);
    PixelRect r;
    r.left = std::int16_t(left);
    r.top = std::int16_t(top);
    r.right = std::int16_t(right + 1);
    r.bottom = std::int16_t(bottom + 1);
    return r;
}

// An oval with an infinite radius has no point anywhere near the window: nothing is drawn.
bool Drawable(double xc, double yc, double rx, double ry, double start, double sweep) {
    return AreNumbers({start, sweep}) && std::isfinite(xc) && std::isfinite(yc) && std::isfinite(rx) && std::isfinite(ry);
}

void DisplayArc(double xc, double yc, double rx, double ry, double start, double sweep) {
    if (!Drawable(xc, yc, rx, ry, start, sweep)) return;
    const std::int16_t a = std::int16_t(Round(start)), b = std::int16_t(Round(sweep));
    const PixelRect rect = OvalRect(xc, yc, rx, ry);
    DrawingBracket bracket;
    bracket.prepare();
    if (Surface *buffer = bracket.surface()) buffer->frameArc(rect, std::int16_t(90 - a), std::int16_t(-b));
}

// The arc as segments (a whole oval as the oval) into the buffer, which records them when it
// records an outline.
void TraceArc(Surface &buffer, double xc, double yc, double rx, double ry, double start, double sweep) {
    // A clockwise arc is traced from its far end back to the pen: the same points. They are
    // handed to the buffer from the pen on, so that the outline runs on unbroken into the
    // segments before and after it.
    const bool backward = sweep < 0;
    if (backward) {
        start += sweep;
        sweep = -sweep;
    }
    if (sweep > 359.99999999999) {
        buffer.frameOval(OvalRect(xc, yc, rx, ry));
        return;
    }
    const double sry = Sign() * ry;
    const double t0 = Radians(start), t1 = Radians(start + sweep);
    // About one pixel of arc at the larger radius per step, but never more steps than the cap.
    const double d = std::fmax(std::atan2(UnitsY(1), std::fmax(std::fabs(rx), std::fabs(ry))), (t1 - t0) / kMaxArcSteps);
    auto pointAt = [&](double t) {
        return Point{std::int16_t(ScaleX(std::cos(t) * rx + xc)), std::int16_t(ScaleY(std::sin(t) * sry + yc))};
    };
    std::vector<Point> &points = arcPoints;
    points.clear();
    // Backward, the far end is kept even when the first step already reaches the pen.
    if (backward && t1 > t0 && t0 > t1 - d) points.push_back(pointAt(t0));
    double t = t0;
    bool moved = false;
    for (long step = 0; t1 > t; ++step) {
        // The last step is shortened so that the final point is exactly the arc's end.
        if (t > t1 - d || step >= kMaxArcSteps) t = t1;
        if (t == t0) moved = true;
        points.push_back(pointAt(t));
        t += d;
    }
    if (!backward) {
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (i == 0 && moved) {
                buffer.moveTo(points[i].h, points[i].v);
            } else {
                buffer.lineTo(points[i].h, points[i].v);
            }
        }
        return;
    }
    if (points.empty()) return;
    buffer.moveTo(points.back().h, points.back().v);
    for (std::size_t i = points.size() - 1; i-- > 0;) buffer.lineTo(points[i].h, points[i].v);
}

void RenderArc(double xc, double yc, double rx, double ry, double start, double sweep) {
    if (!Drawable(xc, yc, rx, ry, start, sweep)) return;
    if (Surface *outline = OpenOutline()) {
        // The lines kept back go first. The arc moves the buffer's pen and may end the outline
        // elsewhere: the next line starts from its own pixel (lines.cpp).
        student.outlineEnd.known = false;
        HandOverLines(*outline);
        TraceArc(*outline, xc, yc, rx, ry, start, sweep);
        return;
    }
    DrawingBracket bracket;
    bracket.prepare();
    if (Surface *buffer = bracket.surface()) TraceArc(*buffer, xc, yc, rx, ry, start, sweep);
}

}  // namespace
}  // namespace vantry::gfx

using namespace vantry::gfx;

void DrawArc(double r, double start, double sweep) {
    DrawEllipticalArc(r, r, start, sweep);
}

void DrawEllipticalArc(double rx, double ry, double start, double sweep) {
    InitCheck();
    const double s = Sign();
    // start + 180 exactly as written: the centre is not the pen minus the start point's offset.
    const double xc = student.cx + rx * std::cos(Radians(start + 180));
    const double yc = student.cy + s * ry * std::sin(Radians(start + 180));
    switch (student.regionState) {
        case kNoRegion:
            DisplayArc(xc, yc, rx, ry, start, sweep);
            break;
        case kRegionStarted:
        case kRegionOutlining:
            RenderArc(xc, yc, rx, ry, start, sweep);
            student.regionState = kRegionOutlining;
            break;
        default:
            Error("Region segments must be contiguous");
    }
    // From the caller's angles, neither rounded nor normalised.
    student.cx = xc + rx * std::cos(Radians(start + sweep));
    student.cy = yc + s * ry * std::sin(Radians(start + sweep));
}
