// The window's two coordinate systems, drawn over a 7 x 4 inch window at 96 pixels an inch:
// "cartesian" (red) in inches from the bottom-left corner, y up; "screen" (blue) in pixels from
// the top-left corner, y down. The picture is drawn in its own pixels, with a frame for the window.
#include <cmath>
#include <string>
#include <vantry.h>

const double kLeft = 140, kTop = 90, kInch = 60;  // the frame's corner, and an inch of the window in it
const double kRight = kLeft + 7 * kInch, kBottom = kTop + 4 * kInch;

void Line(double x1, double y1, double x2, double y2) {
    MovePen(x1, y1);
    DrawLine(x2 - x1, y2 - y1);
}

// A line from (x1, y1) to (x2, y2) with an arrowhead at (x2, y2).
void Arrow(double x1, double y1, double x2, double y2) {
    Line(x1, y1, x2, y2);
    const double length = std::hypot(x2 - x1, y2 - y1), ux = (x2 - x1) / length, uy = (y2 - y1) / length;
    Line(x2, y2, x2 - 10 * ux + 5 * uy, y2 - 10 * uy - 5 * ux);
    Line(x2, y2, x2 - 10 * ux - 5 * uy, y2 - 10 * uy + 5 * ux);
}

// Text with its baseline at y, starting at x, centred on x, or ending at x (align -1, 0, 1).
void Label(const std::string &text, double x, double y, int align = -1) {
    MovePen(x - (align + 1) * TextStringWidth(text) / 2, y);
    DrawTextString(text);
}

void Dot(double x, double y) {
    MovePen(x + 4, y);
    StartFilledRegion(1);
    DrawArc(4, 0, 360);
    EndFilledRegion();
}

int Main() {
    SetWindowSize(7.1, 4.6);  // in inches, before the pixels of "screen"
    InitGraphics();
    SetCoordinateSystem("screen");
    SetPointSize(14);
    SetPenColor("Light Gray");  // the window
    Line(kLeft, kTop, kRight, kTop);
    Line(kRight, kTop, kRight, kBottom);
    Line(kRight, kBottom, kLeft, kBottom);

    SetPenColor("Blue");  // screen: along the top edge and down the left edge, in pixels
    Arrow(kLeft, kTop, kRight + 45, kTop);
    Arrow(kLeft, kTop, kLeft, kBottom + 60);
    for (int i = 1; i <= 7; i++) {
        Line(kLeft + i * kInch, kTop, kLeft + i * kInch, kTop - 5);
        Label(std::to_string(96 * i), kLeft + i * kInch, kTop - 9, 0);
    }
    for (int i = 1; i <= 4; i++) {
        Line(kLeft, kTop + i * kInch, kLeft + 5, kTop + i * kInch);
        if (i < 4) Label(std::to_string(96 * i), kLeft + 9, kTop + i * kInch + 5);
    }
    Dot(kLeft, kTop);
    Label("screen origin", kLeft - 10, kTop - 2, 1);
    Label("(0, 0)", kLeft - 10, kTop + 15, 1);
    Label("x (pixels)", kRight + 50, kTop + 5);
    Label("y (pixels)", kLeft + 10, kBottom + 55);

    SetPenColor("Red");  // cartesian: along the bottom edge and up the left edge, in inches
    Arrow(kLeft, kBottom, kRight + 45, kBottom);
    Arrow(kLeft, kBottom, kLeft, kTop - 60);
    for (int i = 1; i <= 7; i++) {
        Line(kLeft + i * kInch, kBottom, kLeft + i * kInch, kBottom + 5);
        Label(std::to_string(i), kLeft + i * kInch, kBottom + 21, 0);
    }
    for (int i = 1; i <= 4; i++) {
        Line(kLeft, kBottom - i * kInch, kLeft - 5, kBottom - i * kInch);
        if (i < 4) Label(std::to_string(i), kLeft - 9, kBottom - i * kInch + 5, 1);
    }
    Dot(kLeft, kBottom);
    Label("cartesian origin", kLeft - 10, kBottom - 2, 1);
    Label("(0, 0)", kLeft - 10, kBottom + 15, 1);
    Label("x (inches)", kRight + 50, kBottom + 5);
    Label("y (inches)", kLeft + 10, kTop - 50);

    SetPenColor("Dark Gray");
    Label("a window of 7 x 4 inches:", kLeft + 4.5 * kInch, kTop + 32, 0);
    Label("672 x 384 pixels at 96 an inch", kLeft + 4.5 * kInch, kTop + 50, 0);

    SetPenColor("Black");  // one point, in both systems
    Dot(kLeft + 2 * kInch, kBottom - 1 * kInch);
    Label("cartesian (2, 1)", kLeft + 2 * kInch + 10, kBottom - 1 * kInch - 4);
    Label("= screen (192, 288)", kLeft + 2 * kInch + 10, kBottom - 1 * kInch + 14);
    return 0;
}
