// SPDX-License-Identifier: Zlib
// A tree on a hill under the sun, and a bird from Pictures/bird.svg. Positions are in inches
// from the window's bottom-left corner; the window is 7 x 4 inches.
#include <iostream>
#include <vantry.h>

// A filled rectangle with its bottom-left corner at (x, y).
void FilledRectangle(double x, double y, double width, double height, double density) {
    MovePen(x, y);
    StartFilledRegion(density);
    DrawLine(width, 0);
    DrawLine(0, height);
    DrawLine(-width, 0);
    DrawLine(0, -height);
    EndFilledRegion();
}

// A filled circle around (x, y). The pen starts on the circle's right-hand edge.
void FilledCircle(double x, double y, double r) {
    MovePen(x + r, y);
    StartFilledRegion(1);
    DrawArc(r, 0, 360);
    EndFilledRegion();
}

int Main() {
    InitGraphics();
    SetWindowTitle("Drawing");

    DefineColor("Leaves", 0.15, 0.5, 0.2);
    DefineColor("Bark", 0.45, 0.3, 0.15);
    DefineColor("Orange", 1.0, 0.6, 0.0);

    SetPenColor("Green");           // The hill: half of a wide ellipse, shaded at one half.
    MovePen(7, 0);
    StartFilledRegion(0.5);
    DrawEllipticalArc(3.5, 1.2, 0, 180);
    DrawLine(7, 0);
    EndFilledRegion();

    SetPenColor("Bark");            // The tree on top of it.
    FilledRectangle(3.3, 1.1, 0.4, 1.1, 1);
    SetPenColor("Leaves");
    FilledCircle(3.5, 2.6, 0.7);

    SetPenColor("Yellow");          // The sun, with an orange outline.
    FilledCircle(6, 3.3, 0.4);
    SetPenColor("Orange");
    MovePen(6.4, 3.3);
    DrawArc(0.4, 0, 360);

    MovePen(0.8, 2.8);              // A picture: its lower-left corner at the pen.
    DrawNamedPicture("bird.svg");

    SetPenColor("Black");
    SetPointSize(14);
    MovePen(0.3, 0.25);
    DrawTextString("A tree on a hill");

    UpdateDisplay();
    std::cout << "The bird is " << GetPictureWidth("bird.svg") << " x " << GetPictureHeight("bird.svg")
              << " inches." << std::endl;
    return 0;
}
