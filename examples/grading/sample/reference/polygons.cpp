// SPDX-License-Identifier: Zlib
// Reference solution: a regular polygon for each number of sides read, centred at a click.
#include <cmath>
#include <iomanip>
#include <iostream>
#include <numbers>
#include <vantry.h>

int Main() {
    const double radius = 1;  // From the centre to each corner, in inches.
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
        double cx = GetMouseX(), cy = GetMouseY();

        // Corner by corner, counter-clockwise from the one at angle 0.
        double x = cx + radius, y = cy;
        MovePen(x, y);
        for (int i = 1; i <= sides; i++) {
            double angle = 2 * std::numbers::pi * i / sides;
            double nextX = cx + radius * std::cos(angle), nextY = cy + radius * std::sin(angle);
            DrawLine(nextX - x, nextY - y);
            x = nextX;
            y = nextY;
        }
        UpdateDisplay();

        double area = sides * radius * radius * std::sin(2 * std::numbers::pi / sides) / 2;
        std::cout << sides << " sides: area " << std::fixed << std::setprecision(3) << area
                  << " square inches" << std::endl;
    }
    std::cout << std::endl;
    return 0;
}
