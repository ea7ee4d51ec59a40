// SPDX-License-Identifier: Zlib
// Filled regions, with no window system, as in the terminal host: every pixel of the buffer is
// checked against a rule. A pixel is enclosed when a ray from its centre crosses the outline an
// odd number of times; enclosed pixels show the density's pattern, all others stay as they were.
// One InitGraphics for the whole program: 72 pixels per inch, 7 x 4 inches.
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>
#include <vantry.h>

#include "tests/support/error_of.h"

#include "tests/support/graphics_fixture.h"

// Linked with the library's hosts, which run a student program; these tests never start it.
int Main() { return 0; }

namespace {

using namespace graphics_fixture;

constexpr std::uint8_t kPatterns[5][2] = {{0x00, 0x00}, {0x88, 0x22}, {0x55, 0xAA}, {0x77, 0xDD}, {0xFF, 0xFF}};

// Whether pattern index's bit for buffer pixel (h, v) is set: the patterns repeat every two rows.
bool PatternBit(int index, int h, int v) {
    return (kPatterns[index][v & 1] >> (7 - (h & 7))) & 1;
}

struct Vertex {
    int h, v;
};

// The even-odd rule over pixel centres, in exact integer arithmetic on doubled coordinates:
// the vertex (h, v) is the corner (2h, 2v), the centre of pixel (x, y) is (2x + 1, 2y + 1).
// An edge counts when the centre's row lies in [upper end, lower end) and the edge passes
// strictly to the centre's right.
bool Enclosed(const std::vector<Vertex> &polygon, int x, int y) {
    const long px = 2L * x + 1, py = 2L * y + 1;
    bool inside = false;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        Vertex a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        if (a.v == b.v) continue;
        if (a.v > b.v) std::swap(a, b);
        const long ay = 2L * a.v, by = 2L * b.v, ax = 2L * a.h, bx = 2L * b.h;
        if (py < ay || py >= by) continue;
        // The edge's x at the centre's row is greater than px.
        if ((bx - ax) * (py - ay) > (px - ax) * (by - ay)) inside = !inside;
    }
    return inside;
}

class Regions : public GraphicsTest {
protected:
    void SetUp() override {
        SetCoordinateSystem("cartesian");
        ResetDrawing();
    }
    void TearDown() override {
        if (regionState != 0) EndFilledRegion();
        SetCoordinateSystem("cartesian");
    }

    // The polygon outlined with the pen in the screen system, one DrawLine per edge, back to the
    // first vertex unless open is set.
    static void Outline(const std::vector<Vertex> &polygon, bool open = false) {
        MovePen(polygon[0].h, polygon[0].v);
        for (std::size_t i = 1; i <= polygon.size(); ++i) {
            if (open && i == polygon.size()) break;
            const Vertex from = polygon[i - 1], to = polygon[i % polygon.size()];
            DrawLine(to.h - from.h, to.v - from.v);
        }
    }

    static void Fill(Vertex from, Vertex to, const char *color) {
        SetPenColor(color);
        DrawingBracket bracket;
        bracket.prepare();
        for (int v = from.v; v <= to.v; ++v) {
            bracket.surface()->moveTo(from.h, v);
            bracket.surface()->lineTo(to.h, v);
        }
    }
};

// Every pixel: enclosed ones in the pattern's two colors, all others as `outside` says.
template <typename Inside, typename Outside>
void ExpectPixels(const std::string &what, Inside inside, Outside outside) {
    int wrong = 0;
    for (int v = 0; v < kHeight && wrong < 10; ++v) {
        for (int h = 0; h < kWidth && wrong < 10; ++h) {
            const std::uint32_t want = inside(h, v) ? *inside(h, v) : outside(h, v);
            const std::uint32_t got = osWindow->pixel(h, v);
            if (got != want) {
                ADD_FAILURE() << what << ": pixel " << h << "," << v << " is " << std::hex << got << ", not " << want;
                ++wrong;
            }
        }
    }
}

// The color a pixel takes when the rule encloses it, or nothing.
struct PatternInside {
    const std::vector<Vertex> *polygon;
    int index;
    std::uint32_t ink;
    std::optional<std::uint32_t> operator()(int h, int v) const {
        if (!Enclosed(*polygon, h, v)) return std::nullopt;
        return PatternBit(index, h, v) ? ink : kWhite;
    }
};

TEST_F(Regions, AHalfDensityTriangleIsACheckerboardOnTheGridWithNoOutline) {
    const std::vector<Vertex> triangle{{40, 30}, {161, 75}, {70, 140}};
    SetCoordinateSystem("screen");
    StartFilledRegion(0.5);
    Outline(triangle);
    EXPECT_EQ(regionState, 2);
    EndFilledRegion();
    EXPECT_EQ(regionState, 0);
    ExpectPixels("triangle", PatternInside{&triangle, 2, kBlack}, [](int, int) { return kWhite; });
    // The outline's own corners are not painted: the far corner's pixel lies outside the fill.
    EXPECT_EQ(osWindow->pixel(161, 75), kWhite);
    EXPECT_EQ(osWindow->pixel(70, 140), kWhite);
    // Anchored to the buffer, not to the shape: the pixel pattern at (h, v) depends on h, v only.
    EXPECT_EQ(osWindow->pixel(80, 80), kWhite);  // 0x55 in an even row: bit 7 - 0 is 0.
    EXPECT_EQ(osWindow->pixel(81, 80), kBlack);
}

TEST_F(Regions, TheDensityPicksTheNearestQuarterWithMidpointsGoingLighter) {
    // The midpoints go lighter by a margin of 2.5e-12, so "just above" is a little more.
    const double above = 1e-10;
    const struct {
        double density;
        int index;
    } cases[] = {
        {0, 0},           {0.1, 0},          {0.125, 0}, {0.125 + above, 1}, {0.25, 1},
        {0.375, 1},       {0.375 + above, 2}, {0.5, 2},   {0.625, 2},         {0.625 + above, 3},
        {0.875, 3},       {0.875 + above, 4}, {1, 4},
        {std::numeric_limits<double>::quiet_NaN(), 0},  // Passes the range test; the empty pattern.
    };
    // A square on black, so that the white of the empty pattern shows.
    const std::vector<Vertex> square{{16, 16}, {48, 16}, {48, 48}, {16, 48}};
    for (const auto &c : cases) {
        SetUp();
        Fill({0, 0}, {63, 63}, "Black");
        SetCoordinateSystem("screen");
        SetPenColor("Red");
        StartFilledRegion(c.density);
        Outline(square);
        EndFilledRegion();
        std::ostringstream what;
        what.precision(17);
        what << "density " << c.density;
        ExpectPixels(what.str(), PatternInside{&square, c.index, kRed},
                     [](int h, int v) { return h < 64 && v < 64 ? kBlack : kWhite; });
    }
}

TEST_F(Regions, EraseModeBlanksAndThePenAtTheEndWins) {
    const std::vector<Vertex> square{{10, 10}, {30, 10}, {30, 30}, {10, 30}};
    const struct {
        const char *what;
        bool eraseAtEnd;
        const char *colorAtEnd;
        int index;
        std::uint32_t ink;
    } cases[] = {
        {"erase mode at the end blanks at any density", true, "Black", 0, kWhite},
        {"the color set after the start fills", false, "Red", 4, kRed},
    };
    for (const auto &c : cases) {
        SetUp();
        Fill({0, 0}, {40, 40}, "Black");
        SetCoordinateSystem("screen");
        SetPenColor("Blue");
        StartFilledRegion(1);
        Outline(square);
        SetEraseMode(c.eraseAtEnd);
        SetPenColor(c.colorAtEnd);
        EndFilledRegion();
        ExpectPixels(c.what, PatternInside{&square, c.index, c.ink},
                     [](int h, int v) { return h <= 40 && v <= 40 ? kBlack : kWhite; });
    }
}

TEST_F(Regions, AFillIsInTheVerySameColorAsALine) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> intensity(0, 1);
    SetCoordinateSystem("screen");
    for (int i = 0; i < 200; ++i) {
        const double r = intensity(random), g = intensity(random), b = intensity(random);
        SetPenColorRGB(r, g, b);
        MovePen(0, 0);
        DrawLine(0, 0);
        StartFilledRegion(1);
        MovePen(10, 10);
        DrawLine(4, 0), DrawLine(0, 4), DrawLine(-4, 0), DrawLine(0, -4);
        EndFilledRegion();
        ASSERT_EQ(osWindow->pixel(11, 11), osWindow->pixel(0, 0)) << r << " " << g << " " << b;
    }
}

TEST_F(Regions, StartThenEndChangesNothingAndDrawingShowsAgain) {
    Fill({5, 5}, {20, 20}, "Black");
    SetCoordinateSystem("screen");
    StartFilledRegion(1);
    EndFilledRegion();
    EXPECT_EQ(regionState, 0);
    ExpectPixels("after", [](int, int) { return std::optional<std::uint32_t>(); },
                 [](int h, int v) { return h >= 5 && h <= 20 && v >= 5 && v <= 20 ? kBlack : kWhite; });
    MovePen(100, 100);
    DrawLine(10, 0);
    EXPECT_EQ(osWindow->pixel(100, 100), kBlack);
    EXPECT_EQ(osWindow->pixel(110, 100), kBlack);
}

TEST_F(Regions, LinesAndArcsInsideARegionDrawNothingUntilTheFill) {
    SetCoordinateSystem("screen");
    StartFilledRegion(1);
    MovePen(100, 100);
    DrawLine(50, 0);
    DrawArc(25, 0, 180);
    DrawArc(10, 0, 400);
    DrawLine(0, 30);
    for (int v = 0; v < kHeight; ++v) {
        for (int h = 0; h < kWidth; ++h) ASSERT_EQ(osWindow->pixel(h, v), kWhite) << h << "," << v;
    }
    EXPECT_EQ(regionState, 2);
}

TEST_F(Regions, AMoveAfterTheLastSegmentStillFills) {
    const std::vector<Vertex> triangle{{20, 20}, {60, 20}, {20, 60}};
    SetCoordinateSystem("screen");
    StartFilledRegion(1);
    Outline(triangle);
    MovePen(300, 200);
    EXPECT_EQ(regionState, 3);
    EndFilledRegion();
    ExpectPixels("moved", PatternInside{&triangle, 4, kBlack}, [](int, int) { return kWhite; });
    // And a second region after the first is accepted.
    EXPECT_EQ(ErrorOf([] { StartFilledRegion(0.5); }), "(no error)");
}

TEST_F(Regions, ArcsBecomePartOfTheOutlineInBothDirections) {
    // A half disc on the diameter from (100, 100) to (160, 100) in the screen system, drawn
    // counter-clockwise from its right end, then clockwise from its left end: the same pixels.
    auto halfDisc = [](bool clockwise) {
        StartFilledRegion(1);
        if (clockwise) {
            MovePen(100, 100);
            DrawLine(60, 0);
            DrawArc(30, 0, 180);
        } else {
            MovePen(160, 100);
            DrawArc(30, 0, 180);
            DrawLine(60, 0);
        }
        EndFilledRegion();
        std::vector<std::uint32_t> pixels(std::size_t(kWidth) * kHeight);
        osWindow->copyPixels(pixels.data());
        return pixels;
    };
    SetCoordinateSystem("screen");
    const std::vector<std::uint32_t> counter = halfDisc(false);
    int filled = 0;
    for (int v = 0; v < kHeight; ++v) {
        for (int h = 0; h < kWidth; ++h) {
            const bool on = counter[std::size_t(v) * kWidth + h] == kBlack;
            filled += on;
            // Centre (130, 100): the pixel's centre well inside, or well outside, the half disc.
            const double dx = h + 0.5 - 130, dy = v + 0.5 - 100, r = std::hypot(dx, dy);
            if (v < 99 && r < 28) {
                EXPECT_TRUE(on) << "inside " << h << "," << v;
            }
            if (v > 100 || r > 32) {
                EXPECT_FALSE(on) << "outside " << h << "," << v;
            }
        }
    }
    EXPECT_NEAR(filled, 3.14159 * 30 * 30 / 2, 100);
    SetUp();
    SetCoordinateSystem("screen");
    EXPECT_TRUE(halfDisc(true) == counter) << "clockwise differs";
}

TEST_F(Regions, AWholeOvalFillsItsInside) {
    for (const char *system : {"cartesian", "screen"}) {
        SetUp();
        SetCoordinateSystem(system);
        const double unit = UnitsX(1);
        // The pen on the right end of an oval about pixel (200, 150) with radii 60 and 30.
        MovePen(260 * unit, screenCoords ? 150 : (kHeight - 150) * unit);
        StartFilledRegion(1);
        DrawEllipticalArc(60 * unit, 30 * unit, 0, 400);
        EndFilledRegion();
        for (int v = 0; v < kHeight; ++v) {
            for (int h = 0; h < kWidth; ++h) {
                const double dx = (h + 0.5 - 200.5) / 60.5, dy = (v + 0.5 - 150.5) / 30.5, d = std::hypot(dx, dy);
                const bool on = osWindow->pixel(h, v) == kBlack;
                if (d < 0.95) {
                    EXPECT_TRUE(on) << system << " inside " << h << "," << v;
                }
                if (d > 1.05) {
                    EXPECT_FALSE(on) << system << " outside " << h << "," << v;
                }
            }
        }
        // Its extreme rows and columns are those of the framed oval's rectangle.
        EXPECT_EQ(osWindow->pixel(140, 150), kBlack) << system;
        EXPECT_EQ(osWindow->pixel(260, 150), kBlack) << system;
        EXPECT_EQ(osWindow->pixel(139, 150), kWhite) << system;
        EXPECT_EQ(osWindow->pixel(261, 150), kWhite) << system;
    }
}

TEST_F(Regions, TheStateMachineRefusesWhatItMust) {
    const struct {
        int state;
        const char *call;
        const char *error;
        int after;
    } cases[] = {
        {1, "start", "Region is already in progress", 1},
        {2, "start", "Region is already in progress", 2},
        {3, "start", "Region is already in progress", 3},
        {0, "start -0.01", "Density for regions must be between 0 and 1", 0},
        {0, "start 1.01", "Density for regions must be between 0 and 1", 0},
        {0, "start 0", "(no error)", 1},
        {0, "start 1", "(no error)", 1},
        {0, "end", "EndFilledRegion without StartFilledRegion", 0},
        {1, "end", "(no error)", 0},
        {2, "end", "(no error)", 0},
        {3, "end", "(no error)", 0},
    };
    for (const auto &c : cases) {
        SetUp();
        SetCoordinateSystem("screen");
        if (c.state > 0) {
            StartFilledRegion(0.5);
            MovePen(10, 10);
            if (c.state >= 2) DrawLine(20, 0), DrawLine(0, 20);
            if (c.state == 3) MovePen(50, 50);
        }
        ASSERT_EQ(regionState, c.state);
        const std::string call = c.call;
        const std::string error = ErrorOf([&] {
            if (call == "end") {
                EndFilledRegion();
            } else {
                StartFilledRegion(call == "start" ? 0.5 : std::stod(call.substr(6)));
            }
        });
        const std::string what = call + " in state " + std::to_string(c.state);
        EXPECT_EQ(error, c.error) << what;
        EXPECT_EQ(regionState, c.after) << what;
        if (c.after == 1 || c.after == 2) {
            // The region that was open goes on, still drawing nothing.
            DrawLine(5, 5);
            ExpectPixels(what, [](int, int) { return std::optional<std::uint32_t>(); }, [](int, int) { return kWhite; });
        }
    }
}

TEST_F(Regions, RandomPolygonsFillExactlyTheirEvenOddInside) {
    // Closed and open, convex and self-crossing, partly off the buffer, at full and half density.
    std::mt19937 random(20261222);
    std::uniform_int_distribution<int> count(3, 12), h(-60, kWidth + 60), v(-60, kHeight + 60), small(0, 40);
    SetCoordinateSystem("screen");
    for (int round = 0; round < 60; ++round) {
        SetUp();
        SetCoordinateSystem("screen");
        std::vector<Vertex> polygon(std::size_t(count(random)));
        const bool tiny = round % 4 == 3;  // Small shapes, where every rounding shows.
        const Vertex origin{h(random) % 400 + 20, v(random) % 200 + 20};
        for (Vertex &p : polygon) p = tiny ? Vertex{origin.h + small(random) / 4, origin.v + small(random) / 4} : Vertex{h(random), v(random)};
        const bool open = round % 3 == 1;
        const int index = round % 2 ? 4 : 2;
        StartFilledRegion(index == 4 ? 1.0 : 0.5);
        Outline(polygon, open);
        EndFilledRegion();
        std::string what = "round " + std::to_string(round) + (open ? " open:" : ":");
        for (Vertex p : polygon) what += " (" + std::to_string(p.h) + "," + std::to_string(p.v) + ")";
        ExpectPixels(what, PatternInside{&polygon, index, kBlack}, [](int, int) { return kWhite; });
        if (HasFailure()) break;
    }
}

}  // namespace
