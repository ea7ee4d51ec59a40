// SPDX-License-Identifier: Zlib
// Polygons around a click. (The click ends up on a corner, not at the centre.)
#include <cmath>
#include <iomanip>
#include <iostream>
#include <numbers>
#include <vantry.h>

// Reads numbers of sides until a read fails, and for each of 3 or more draws a regular polygon and
// prints its area. DrawPolygon makes each stroke from the difference between two points on a
// circle, so the pen must be placed first: with 4 sides and radius 1 the first stroke is (-1, 1).
void DrawPolygon(int sides, double radius) {
    double step = 2 * std::numbers::pi / sides;
    for (int i = 0; i < sides; i++) {
        double from = i * step, to = (i + 1) * step;
        DrawLine(radius * (std::cos(to) - std::cos(from)), radius * (std::sin(to) - std::sin(from)));
    }
}

int Main() {
    InitGraphics();
    SetPenColor("Blue");
    int sides;
    while (std::cout << "Number of sides: " << std::flush && std::cin >> sides) {
        if (sides < 3) {
            std::cout << "A polygon needs at least 3 sides." << std::endl;
            continue;
        }
        std::cout << "Click where its center goes." << std::endl;
        WaitForMouseDown();
        MovePen(GetMouseX(), GetMouseY());
        DrawPolygon(sides, 1);
        UpdateDisplay();
        // This formula holds for radius 1 only, the value passed to DrawPolygon: 6 sides print
        // 2.598.
        std::cout << sides << " sides: area " << std::fixed << std::setprecision(3)
                  << sides * std::sin(2 * std::numbers::pi / sides) / 2 << " square inches" << std::endl;
    }
    std::cout << std::endl;
    return 0;
}
