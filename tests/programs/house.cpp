// SPDX-License-Identifier: Zlib
// A student's first drawing: a house with a filled roof and door, an arched window, a sun with
// wide smoothed rays, a smoothed tree and a label. HOUSE_SYSTEM=screen draws the same picture in pixels from the top left; otherwise it is
// drawn in inches from the bottom left. When HOUSE_OUT names a file, "drawn" is written to it
// once the picture is on the screen.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vantry.h>

namespace {

bool screen = false;
double inch = 1;  // One inch in current units.

// Positions and steps given in inches up from the bottom left, in either system.
void MoveTo(double x, double y) {
    MovePen(x * inch, screen ? GetWindowHeight() - y * inch : y);
}
void Line(double dx, double dy) {
    DrawLine(dx * inch, screen ? -dy * inch : dy);
}
void Arc(double r, double start, double sweep) {
    DrawArc(r * inch, start, sweep);
}

void Rectangle(double x, double y, double width, double height) {
    MoveTo(x, y);
    Line(width, 0);
    Line(0, height);
    Line(-width, 0);
    Line(0, -height);
}

}  // namespace

int Main() {
    const char *system = std::getenv("HOUSE_SYSTEM");
    screen = system && std::string(system) == "screen";
    if (screen) SetCoordinateSystem("screen");
    InitGraphics();
    SetWindowTitle("House");
    if (screen) inch = GetXResolution();

    DefineColor("Brick", 0.7, 0.2, 0.1);
    DefineColor("Grass", 0.1, 0.55, 0.2);

    SetPenColor("Grass");
    StartFilledRegion(0.25);
    Rectangle(0, 0, 7, 0.5);
    EndFilledRegion();
    MoveTo(0, 0.5);
    Line(7, 0);

    SetPenColor("Black");
    Rectangle(1.5, 0.5, 3, 1.8);

    SetPenColor("Brick");
    StartFilledRegion(1);
    MoveTo(1.2, 2.3);
    Line(3.6, 0);
    Line(-1.8, 1.1);
    Line(-1.8, -1.1);
    EndFilledRegion();

    SetPenColor("Blue");
    StartFilledRegion(0.5);
    Rectangle(2.7, 0.5, 0.6, 1.1);
    EndFilledRegion();

    // An arched window: two sides, a half circle on top, and the sill.
    SetPenColor("Dark Gray");
    MoveTo(3.7, 1.2);
    Line(0.6, 0);
    Line(0, 0.4);
    Arc(0.3, 0, 180);
    Line(0, -0.4);

    SetPenColor("Yellow");
    StartFilledRegion(0.75);
    MoveTo(6.4, 3.3);
    Arc(0.35, 0, 360);
    EndFilledRegion();
    SetPenColor("Red");
    Arc(0.35, 0, 360);

    // Smoothed, and three pixels wide: the sun's rays, a tree's crown and its trunk.
    SaveGraphicsState();
    SetSmoothing(true);
    SetPenWidth(3);
    SetPenColor("Orange");
    for (int ray = 0; ray < 8; ++ray) {
        const double angle = ray * 45 * 3.14159265358979 / 180;
        MoveTo(6.05 + 0.5 * std::cos(angle), 3.3 + 0.5 * std::sin(angle));
        Line(0.2 * std::cos(angle), 0.2 * std::sin(angle));
    }
    SetPenColor("Grass");
    StartFilledRegion(1);
    MoveTo(6.3, 1.6);
    Arc(0.45, 0, 360);
    EndFilledRegion();
    SetPenColor("Brick");
    MoveTo(5.85, 0.5);
    Line(0, 0.65);
    RestoreGraphicsState();

    SetPenColor("Black");
    SetPointSize(14);
    MoveTo(1.6, 0.15);
    DrawTextString("Home, ");
    SetStyle(1);
    DrawTextString("sweet home");

    UpdateDisplay();
    if (const char *out = std::getenv("HOUSE_OUT")) {
        if (std::FILE *file = std::fopen(out, "w")) {
            std::fputs("drawn\n", file);
            std::fclose(file);
        }
    }
    return 0;
}
