// SPDX-License-Identifier: Zlib
// Click in the window to put a dot there, joined to the one before; each dot plays
// Sounds/pop.wav. Click the red square at the top left to stop.
#include <iomanip>
#include <iostream>
#include <vantry.h>

const double kSquare = 0.5;  // the stop square's side, in inches
const double kDot = 0.06;

void FilledSquare(double x, double y, double side) {
    MovePen(x, y);
    StartFilledRegion(1);
    DrawLine(side, 0);
    DrawLine(0, side);
    DrawLine(-side, 0);
    DrawLine(0, -side);
    EndFilledRegion();
}

bool InStopSquare(double x, double y) {
    return x < kSquare && y > GetWindowHeight() - kSquare;
}

int Main() {
    InitGraphics();
    SetWindowTitle("Clicks");
    SetPenColor("Red");
    FilledSquare(0, GetWindowHeight() - kSquare, kSquare);
    SetPenColor("Black");
    UpdateDisplay();
    std::cout << std::fixed << std::setprecision(2);

    int dots = 0;
    double lastX = 0, lastY = 0;
    while (true) {
        WaitForMouseDown();
        WaitForMouseUp();
        double x = GetMouseX(), y = GetMouseY();
        if (InStopSquare(x, y)) {
            break;
        }
        if (dots > 0) {
            MovePen(lastX, lastY);
            DrawLine(x - lastX, y - lastY);
        }
        MovePen(x + kDot, y);
        StartFilledRegion(1);
        DrawArc(kDot, 0, 360);
        EndFilledRegion();
        UpdateDisplay();
        PlayNamedSound("pop.wav");
        dots++;
        std::cout << "Dot " << dots << " at " << x << ", " << y << " inches" << std::endl;
        lastX = x;
        lastY = y;
    }
    std::cout << "Stopped after " << dots << " dots." << std::endl;
    return 0;
}
