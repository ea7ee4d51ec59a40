// What DrawArc(r, start, sweep) draws: the arc begins at the pen, which sits on the circle at
// the angle start; the centre is r away, to the left of the way a positive sweep sets off.
// Angles are in degrees, counter-clockwise from 3 o'clock.
#include <cmath>
#include <string>
#include <vantry.h>

const double kDegree = 3.14159265358979 / 180;
const double cx = 3.0, cy = 1.2;  // the centre

void Line(double x1, double y1, double x2, double y2) {
    MovePen(x1, y1);
    DrawLine(x2 - x1, y2 - y1);
}

// An arrowhead at (x, y) for a line heading at angle.
void Arrowhead(double x, double y, double angle) {
    const double size = 0.13;
    Line(x, y, x - size * std::cos((angle - 25) * kDegree), y - size * std::sin((angle - 25) * kDegree));
    Line(x, y, x - size * std::cos((angle + 25) * kDegree), y - size * std::sin((angle + 25) * kDegree));
}

void Label(const std::string &text, double x, double y) {
    MovePen(x, y);
    DrawTextString(text);
}

void Dot(double x, double y) {
    MovePen(x + 0.05, y);
    StartFilledRegion(1);
    DrawArc(0.05, 0, 360);
    EndFilledRegion();
}

int Main() {
    SetWindowSize(7, 3.4);
    InitGraphics();
    SetPointSize(14);
    const double r = 1.5, start = 30, sweep = 120;
    const double px = cx + r * std::cos(start * kDegree), py = cy + r * std::sin(start * kDegree);
    const double ex = cx + r * std::cos((start + sweep) * kDegree), ey = cy + r * std::sin((start + sweep) * kDegree);

    SetPenColor("Gray");  // 3 o'clock, the radius to the pen, and the start angle between them
    for (double x = cx; x < cx + r + 0.5; x += 0.16) Line(x, cy, x + 0.08, cy);
    Label("0° (3 o'clock)", cx + r + 0.55, cy - 0.05);
    Line(cx, cy, px, py);
    Label("r = 1.5", cx + 0.9 * std::cos(start * kDegree) - TextStringWidth("r = 1.5"),
          cy + 0.9 * std::sin(start * kDegree) + 0.05);
    MovePen(cx + 0.5, cy);
    DrawArc(0.5, 0, start);
    Label("start = 30°", cx + 0.6, cy + 0.07);

    SetPenColor("Black");  // the centre
    Line(cx - 0.1, cy, cx + 0.1, cy);
    Line(cx, cy - 0.1, cx, cy + 0.1);
    Label("centre", cx - 0.35, cy - 0.28);

    SetPenColor("Blue");  // the arc, three pixels wide, from the pen
    for (double d = -1; d <= 1; d++) {
        const double rr = r + d / GetXResolution();
        MovePen(cx + rr * std::cos(start * kDegree), cy + rr * std::sin(start * kDegree));
        DrawArc(rr, start, sweep);
    }
    Arrowhead(ex, ey, start + sweep + 90);
    Label("sweep = 120°", cx - 0.6, cy + r + 0.15);
    SetFont("DejaVu Sans Mono");
    Label("DrawArc(1.5, 30, 120)", 4.5, 0.3);
    SetFont("Default");

    SetPenColor("Red");  // where the pen is before and after
    Dot(px, py);
    Label("the pen: the arc starts here,", px + 0.15, py + 0.02);
    Label("heading up and to the left", px + 0.15, py - 0.22);
    Dot(ex, ey);
    Label("the pen ends here", ex - 1.55, ey + 0.1);
    return 0;
}
