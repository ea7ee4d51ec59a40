// SPDX-License-Identifier: Zlib
// Rectangles and circles, with no window system, as in the terminal host: each against the
// lines or the arc a student would draw for it, pixel for pixel, in and out of filled regions
// and in both coordinate systems; and in a region, each an outline of its own. One
// InitGraphics for the whole program: 72 pixels per inch, 7 x 4 inches.
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <vantry.h>

#include "tests/support/error_of.h"

#include "tests/support/graphics_fixture.h"

// Linked with the library's hosts, which run a student program; these tests never start it.
int Main() { return 0; }

namespace {

using namespace graphics_fixture;

using Pixels = std::vector<std::uint32_t>;

Pixels Buffer() {
    Pixels pixels(std::size_t(kWidth) * kHeight);
    osWindow->copyPixels(pixels.data());
    return pixels;
}

int InkedCount(const Pixels &pixels) {
    int inked = 0;
    for (std::uint32_t p : pixels) inked += p != kWhite;
    return inked;
}

// The first pixel where two buffers differ, or "" when they are the same.
std::string FirstDifference(const Pixels &got, const Pixels &want) {
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (got[i] != want[i]) {
            return "pixel " + std::to_string(i % kWidth) + "," + std::to_string(i / kWidth) + " differs";
        }
    }
    return "";
}

class Shapes : public GraphicsTest {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    // A region left open ended, then the cartesian system and the fixture's reset.
    static void Reset() {
        if (regionState != kNoRegion) EndFilledRegion();
        SetCoordinateSystem("cartesian");
        ResetDrawing();
    }

    // What draw paints, in a region of that density or, below 0, outside any, on a white buffer.
    static Pixels Drawn(const char *system, double density, const std::function<void()> &draw) {
        Reset();
        SetCoordinateSystem(system);
        if (density >= 0) StartFilledRegion(density);
        draw();
        if (density >= 0) EndFilledRegion();
        return Buffer();
    }
};

// --- The same pixels as the calls each stands for ----------------------------------------------

TEST_F(Shapes, EachShapePaintsThePixelsOfItsLinesOrItsArc) {
    const struct {
        const char *system;
        bool circle;
        double x, y, a, b;  // The pen; width and height, or the radius in a.
        bool paints;
    } cases[] = {
        {"cartesian", false, 1, 1, 2, 1.5, true},
        {"cartesian", false, 3.3, 2.2, -1.7, -0.9, true},        // To the left and down.
        {"cartesian", false, 0.5, 3.7, 1.1, 0.7, true},          // Partly off the top.
        {"cartesian", false, 1.0 / 7, 1.0 / 3, 1.0 / 9, 2.5, true},  // Sums that round both ways.
        {"cartesian", false, 2, 2, 0, 0, true},                  // The pen's pixel alone.
        {"screen", false, 10, 20, 100, 50, true},                // Down the screen.
        {"screen", false, 300.4, 200.6, -120.3, -33.3, true},
        {"screen", false, -20, -10, 60, 40, true},               // Partly off the top left.
        {"cartesian", true, 2, 2, 1, 0, true},
        {"cartesian", true, 1.37, 0.91, 0.43, 0, true},
        {"cartesian", true, 6.9, 0.1, 0.5, 0, true},             // Partly off two sides.
        {"cartesian", true, 3, 2, 0, 0, true},
        {"cartesian", true, 3, 2, -0.5, 0, false},               // A negative radius draws nothing.
        {"screen", true, 100, 100, 40, 0, true},
        {"screen", true, 250.5, 140.25, 17.3, 0, true},
        {"screen", true, 30, 30, -5, 0, false},
    };
    for (const auto &c : cases) {
        for (double density : {-1.0, 1.0, 0.5}) {
            const std::string what = std::string(c.system) + (c.circle ? " circle" : " rectangle") + " at " +
                                     std::to_string(c.x) + "," + std::to_string(c.y) + " of " + std::to_string(c.a) + "," +
                                     std::to_string(c.b) + (density < 0 ? "" : " in a region of " + std::to_string(density));
            double penX = 0, penY = 0;
            const Pixels shape = Drawn(c.system, density, [&] {
                MovePen(c.x, c.y);
                if (c.circle) {
                    DrawCircle(c.a);
                } else {
                    DrawRectangle(c.a, c.b);
                }
                penX = GetCurrentX(), penY = GetCurrentY();
            });
            const Pixels calls = Drawn(c.system, density, [&] {
                if (c.circle) {
                    MovePen(c.x + c.a, c.y);
                    DrawArc(c.a, 0, 360);
                } else {
                    MovePen(c.x, c.y);
                    DrawLine(c.a, 0);
                    DrawLine(0, c.b);
                    DrawLine(-c.a, 0);
                    DrawLine(0, -c.b);
                }
            });
            EXPECT_EQ(FirstDifference(shape, calls), "") << what;
            // Not two empty pictures: outside a region each paints, and in one each with a size.
            if (c.paints && (density < 0 || c.a != 0)) {
                EXPECT_GT(InkedCount(shape), 0) << what;
            }
            if (!c.paints) {
                EXPECT_EQ(InkedCount(shape), 0) << what;
            }
            // The pen exactly where it was, not where the sums of the sides rounded to.
            EXPECT_EQ(penX, c.x) << what;
            EXPECT_EQ(penY, c.y) << what;
        }
    }
}

// StartFilledRegion(1); DrawCircle(r); EndFilledRegion() is a disc round the pen, and a
// rectangle's region its inside; the outline itself is not drawn.
TEST_F(Shapes, FilledTheyAreADiscAndABlockAroundThePen) {
    for (const char *system : {"cartesian", "screen"}) {
        const bool screen = std::string(system) == "screen";
        const double unit = screen ? 1.0 : 1.0 / 72;
        // Pixel (150, 100) both ways; a radius of 40 pixels, a block 60 across and 30 down.
        const double x = 150 * unit, y = screen ? 100 : (kHeight - 100) * unit;
        const Pixels disc = Drawn(system, 1, [&] {
            MovePen(x, y);
            DrawCircle(40 * unit);
        });
        const Pixels block = Drawn(system, 1, [&] {
            MovePen(x, y);
            DrawRectangle(60 * unit, (screen ? 30 : -30) * unit);
        });
        for (int v = 0; v < kHeight; ++v) {
            for (int h = 0; h < kWidth; ++h) {
                const double dx = h + 0.5 - 150.5, dy = v + 0.5 - 100.5, d = dx * dx + dy * dy;
                const bool inDisc = disc[std::size_t(v) * kWidth + h] != kWhite;
                if (d < 38 * 38) {
                    EXPECT_TRUE(inDisc) << system << " inside " << h << "," << v;
                }
                if (d > 42 * 42) {
                    EXPECT_FALSE(inDisc) << system << " outside " << h << "," << v;
                }
                const bool inBlock = block[std::size_t(v) * kWidth + h] != kWhite;
                EXPECT_EQ(inBlock, h >= 150 && h < 210 && v >= 100 && v < 130) << system << " block " << h << "," << v;
                if (HasFailure()) return;
            }
        }
    }
}

// --- In a region, outlines of their own ------------------------------------------------------

// Several shapes in one region enclose by the even-odd rule, as ever: a pixel is filled when an
// odd number of them hold it, so a circle inside a rectangle leaves a hole. The pen may move to
// each shape first, and the lines before them still close on their own.
TEST_F(Shapes, InARegionEachShapeOutlinesAShapeOfItsOwn) {
    // Inches from the bottom left, in the system in use.
    const auto move = [](double x, double y) {
        if (screenCoords) {
            MovePen(72 * x, 72 * (4 - y));
        } else {
            MovePen(x, y);
        }
    };
    const auto across = [](double d) { return screenCoords ? 72 * d : d; };
    const auto up = [](double d) { return screenCoords ? -72 * d : d; };
    // Lines first: after a move, only a shape may start a new outline.
    const std::vector<std::function<void()>> parts = {
        [&] { move(3.8, 0.5); DrawLine(across(1), up(1.5)); DrawLine(across(0.5), up(-1.4)); },  // A triangle.
        [&] { move(1, 1); DrawRectangle(across(3), up(2)); },  // Over the triangle's corner.
        [&] { move(2.5, 2); DrawCircle(across(0.6)); },        // Inside the rectangle: a hole.
        [&] { move(5.5, 2); DrawCircle(across(0.8)); },        // Beside it.
        [&] { move(5.2, 2.3); DrawRectangle(across(1.2), up(1)); },  // Over the second circle.
    };
    for (const char *system : {"cartesian", "screen"}) {
        std::vector<Pixels> alone;
        for (const auto &part : parts) alone.push_back(Drawn(system, 1, part));
        const Pixels together = Drawn(system, 1, [&] {
            for (const auto &part : parts) part();
        });
        int filled = 0;
        for (std::size_t i = 0; i < together.size(); ++i) {
            int holders = 0;
            for (const Pixels &one : alone) holders += one[i] != kWhite;
            filled += together[i] != kWhite;
            ASSERT_EQ(together[i] != kWhite, holders % 2 == 1)
                << system << ": pixel " << i % kWidth << "," << i / kWidth << " in " << holders << " shapes";
        }
        EXPECT_GT(filled, 10000) << system;
    }
}

// After a rectangle the pen is on its outline, at its corner, and a line may go on from it; after
// a circle it is at the centre, off the outline, as after a MovePen. A shape itself may come
// after a move.
TEST_F(Shapes, TheRegionGoesOnFromARectangleButNotFromACircle) {
    const struct {
        const char *what;
        std::function<void()> draw;
        int state;
        const char *error;
    } cases[] = {
        {"rectangle, then a line", [] { DrawRectangle(1, 1); DrawLine(1, 0); }, kRegionOutlining, "(no error)"},
        {"rectangle, then an arc", [] { DrawRectangle(1, 1); DrawArc(0.5, 180, 90); }, kRegionOutlining, "(no error)"},
        {"circle, then a line", [] { DrawCircle(0.5); DrawLine(1, 0); }, kRegionPenMoved, "Region segments must be contiguous"},
        {"circle, then an arc", [] { DrawCircle(0.5); DrawArc(0.5, 0, 90); }, kRegionPenMoved, "Region segments must be contiguous"},
        {"a line, a move, a rectangle", [] { DrawLine(1, 0); MovePen(3, 3); DrawRectangle(0.5, 0.5); }, kRegionOutlining, "(no error)"},
        {"a line, a move, a circle", [] { DrawLine(1, 0); MovePen(3, 3); DrawCircle(0.5); }, kRegionPenMoved, "(no error)"},
        {"circle, move, circle", [] { DrawCircle(0.5); MovePen(3, 3); DrawCircle(0.5); }, kRegionPenMoved, "(no error)"},
    };
    for (const auto &c : cases) {
        SetUp();
        StartFilledRegion(1);
        MovePen(2, 2);
        EXPECT_EQ(ErrorOf(c.draw), c.error) << c.what;
        EXPECT_EQ(regionState, c.state) << c.what;
        EXPECT_EQ(ErrorOf([] { EndFilledRegion(); }), "(no error)") << c.what;
    }
}

}  // namespace
