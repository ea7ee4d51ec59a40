// Circular and elliptical arcs from the pen: framed by the surface's arc outside a region, traced
// as short segments (or a whole oval) while a region outline is being built. Plain arithmetic
// over state.h, painting inside the drawing bracket.
#include <cmath>
#include <cstdint>
#include <vantry/errors.h>
#include <vantry/graphics.h>

#include "graphics/bracket.h"
#include "graphics/state.h"

namespace gfx {
namespace {

// Beyond this many segments an arc gains nothing a 16-bit buffer can show, and a radius so large
// that one pixel's angle vanishes beside t would otherwise never end the loop.
constexpr long kMaxArcSteps = 1L << 18;

// The vertical sign that turns the screen system's downward y into counter-clockwise on screen.
double Sign() {
    return screenCoords ? -1.0 : 1.0;
}

// The bounding rectangle, one pixel wider and taller than the rounded diameters because the
// surface frames inside it.
Rect OvalRect(double xc, double yc, double rx, double ry) {
    const int left = ScaleX(xc - rx);
    const int top = ScaleY(yc + Sign() * ry);
    const int right = left + PixelsX(rx + rx);
    const int bottom = top + PixelsY(ry + ry);
    Rect r;
    r.left = std::int16_t(left);
    r.top = std::int16_t(top);
    r.right = std::int16_t(right + 1);
    r.bottom = std::int16_t(bottom + 1);
    return r;
}

void DisplayArc(double xc, double yc, double rx, double ry, double start, double sweep) {
    const std::int16_t a = std::int16_t(Round(start)), b = std::int16_t(Round(sweep));
    const Rect rect = OvalRect(xc, yc, rx, ry);
    DrawingBracket bracket;
    bracket.prepare();
    if (Surface *buffer = bracket.surface()) buffer->frameArc(rect, std::int16_t(90 - a), std::int16_t(-b));
}

void RenderArc(double xc, double yc, double rx, double ry, double start, double sweep) {
    DrawingBracket bracket;
    bracket.prepare();
    Surface *buffer = bracket.surface();
    if (!buffer) return;
    // Traced from the far end back to the pen when clockwise: the outline is the same.
    if (sweep < 0) {
        start += sweep;
        sweep = -sweep;
    }
    if (sweep > 359.99999999999) {
        buffer->frameOval(OvalRect(xc, yc, rx, ry));
        return;
    }
    const double sry = Sign() * ry;
    const double t0 = Radians(start), t1 = Radians(start + sweep);
    // About one pixel of arc at the larger radius per step, but never more steps than the cap.
    const double d = std::fmax(std::atan2(UnitsY(1), std::fmax(std::fabs(rx), std::fabs(ry))), (t1 - t0) / kMaxArcSteps);
    double t = t0;
    for (long step = 0; t1 > t; ++step) {
        // The last step is shortened so that the final point is exactly the arc's end.
        if (t > t1 - d || step >= kMaxArcSteps) t = t1;
        const std::int16_t h = std::int16_t(ScaleX(std::cos(t) * rx + xc));
        const std::int16_t v = std::int16_t(ScaleY(std::sin(t) * sry + yc));
        if (t == t0) {
            buffer->moveTo(h, v);
        } else {
            buffer->lineTo(h, v);
        }
        t += d;
    }
}

}  // namespace
}  // namespace gfx

using namespace gfx;

void DrawArc(double r, double start, double sweep) {
    DrawEllipticalArc(r, r, start, sweep);
}

void DrawEllipticalArc(double rx, double ry, double start, double sweep) {
    InitCheck();
    const double s = Sign();
    // start + 180 exactly as written: the centre is not the pen minus the start point's offset.
    const double xc = cx + rx * std::cos(Radians(start + 180));
    const double yc = cy + s * ry * std::sin(Radians(start + 180));
    switch (regionState) {
        case 0:
            DisplayArc(xc, yc, rx, ry, start, sweep);
            break;
        case 1:
        case 2:
            RenderArc(xc, yc, rx, ry, start, sweep);
            regionState = 2;
            break;
        default:
            Error("Region segments must be contiguous");
    }
    // From the caller's angles, neither rounded nor normalised.
    cx = xc + rx * std::cos(Radians(start + sweep));
    cy = yc + s * ry * std::sin(Radians(start + sweep));
}
