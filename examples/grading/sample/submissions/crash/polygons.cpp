// SPDX-License-Identifier: Zlib
// Polygons around a click, kept in a class of their own.
#include <cmath>
#include <iomanip>
#include <iostream>
#include <numbers>
#include <vantry.h>

// Reads numbers of sides until a read fails, and for each of 3 or more waits for a click, draws a
// regular polygon around it and prints its area. The constructor works out the corners, at
// distance 1 from the click, and Draw only joins neighbours. Each array holds one entry more than
// there are sides, the last back at the first corner, so the outline closes.
class Polygon {
public:
    Polygon(int sides, double cx, double cy) : sides_(sides), xs_(new double[sides + 1]), ys_(new double[sides + 1]) {
        for (int i = 0; i <= sides; i++) {
            double angle = 2 * std::numbers::pi * i / sides;
            xs_[i] = i == 0 ? cx + 1 : cx + std::cos(angle);
            ys_[i] = i == 0 ? cy : cy + std::sin(angle);
        }
    }
    ~Polygon() {
        delete[] xs_;
        delete[] ys_;
    }
    int Sides() const { return sides_; }
    void Draw() const {
        MovePen(xs_[0], ys_[0]);
        for (int i = 1; i <= sides_; i++) DrawLine(xs_[i] - xs_[i - 1], ys_[i] - ys_[i - 1]);
    }

private:
    int sides_;
    double *xs_, *ys_;
};

// Takes the polygon by value: the copy shares the corner arrays and frees them at the end.
void Report(Polygon polygon) {
    int n = polygon.Sides();
    // The area is n triangles meeting at the centre, each sin(2 pi / n) / 2 as the radius is 1: 4
    // sides give 4 * 1 / 2 = 2.000.
    std::cout << n << " sides: area " << std::fixed << std::setprecision(3)
              << n * std::sin(2 * std::numbers::pi / n) / 2 << " square inches" << std::endl;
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
        Polygon polygon(sides, GetMouseX(), GetMouseY());
        polygon.Draw();
        UpdateDisplay();
        Report(polygon);
    }
    std::cout << std::endl;
    return 0;
}
