// SPDX-License-Identifier: Zlib
// Polygons: each number of sides read is drawn as a regular polygon around a click.
#include <cmath>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>
#include <vantry.h>

struct Point {
    double x, y;
};

// The corners of a regular polygon around (cx, cy), the first at angle 0; the last repeats it.
std::vector<Point> Corners(int n, double cx, double cy, double r) {
    std::vector<Point> corners{{cx + r, cy}};
    for (int k = 1; k <= n; k++) {
        double a = 2 * std::numbers::pi * k / n;
        corners.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return corners;
}

// The shoelace formula over the corners.
double Area(const std::vector<Point> &corners) {
    double twice = 0;
    for (std::size_t k = 0; k + 1 < corners.size(); k++)
        twice += corners[k].x * corners[k + 1].y - corners[k + 1].x * corners[k].y;
    return twice / 2;
}

int Main() {
    InitGraphics();
    SetPenColor("Blue");
    std::string line;
    for (;;) {
        std::cout << "Number of sides: " << std::flush;
        if (!std::getline(std::cin, line)) break;
        int n = StringToInteger(line);
        if (n < 3) {
            std::cout << "A polygon needs at least 3 sides." << std::endl;
            continue;
        }
        std::cout << "Click where its center goes." << std::endl;
        WaitForMouseDown();
        std::vector<Point> corners = Corners(n, GetMouseX(), GetMouseY(), 1);
        MovePen(corners[0].x, corners[0].y);
        for (std::size_t k = 1; k < corners.size(); k++)
            DrawLine(corners[k].x - corners[k - 1].x, corners[k].y - corners[k - 1].y);
        UpdateDisplay();
        // The area in thousandths, printed with three decimals by hand.
        long thousandths = std::lround(Area(corners) * 1000);
        std::string decimals = std::to_string(thousandths % 1000);
        std::cout << n << " sides: area " << thousandths / 1000 << "."
                  << std::string(3 - decimals.size(), '0') << decimals << " square inches" << std::endl;
    }
    std::cout << std::endl;
    return 0;
}
