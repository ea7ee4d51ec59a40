// SPDX-License-Identifier: Zlib
// The shapes graphics_drawing paints, shared by Vantry's runs, the QPainter floor and the cairo
// and SDL peers so that all of them paint the same pixels' worth at the same spots.
#pragma once

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

namespace shapes {

// Positions wander over the buffer in a cycle of this many spots.
constexpr int kSpots = 64;
constexpr int kWidth = 504, kHeight = 288;

struct Spot {
    int h, v;
};

// Short lines (7 x 5 pixels) start here.
inline Spot LineSpot(int i) {
    return {20 + (i * 37) % 440, 20 + (i * 23) % 240};
}

// Ten characters in the default font at 12 pixels, two-colour, on a baseline from the pen; and
// as many different ten-character strings as a program that shows a changing score draws, more
// than any cache of drawn strings keeps.
constexpr char kText[] = "Vantry 10c";
inline std::vector<std::string> ChangingTexts() {
    std::vector<std::string> texts;
    char text[16];
    for (int n = 0; n < 4096; ++n) {
        std::snprintf(text, sizeof text, "Score %04d", n);
        texts.push_back(text);
    }
    return texts;
}

// Triangles with 16 and 14 px legs: corners (h, v), (h + 16, v), (h + 8, v + 14).
constexpr int kLeg = 16, kRise = 14;

// Polygons about a centre, radius 60: a regular convex one, and a star whose points alternate
// between the outer radius and a quarter of it.
constexpr int kRadius = 60;

inline Spot PolygonCentre(int i) {
    return {kRadius + 10 + (i * 37) % (kWidth - 2 * kRadius - 20), kRadius + 10 + (i * 23) % (kHeight - 2 * kRadius - 20)};
}

// The corners' offsets from the centre, rounded to pixels (some repeat at 1000 corners).
inline std::vector<Spot> PolygonOffsets(int corners, bool star) {
    std::vector<Spot> offsets;
    for (int k = 0; k < corners; ++k) {
        const double r = star && k % 2 ? kRadius / 4.0 : kRadius, t = 2 * std::numbers::pi * k / corners;
        offsets.push_back({int(std::lround(r * std::cos(t))), int(std::lround(r * std::sin(t)))});
    }
    return offsets;
}

}  // namespace shapes
