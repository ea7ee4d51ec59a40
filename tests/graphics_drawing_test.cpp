// SPDX-License-Identifier: Zlib
// Lines and arcs from the pen, with no window system, as in the terminal host: pixel tests on the
// buffer for what the surface paints, and a recording surface for the calls the drawing
// operations make. One InitGraphics for the whole program: 72 pixels per inch, 7 x 4 inches.
#include <cmath>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>
#include <vantry.h>

#include "tests/support/buffer_pixels.h"
#include "tests/support/error_of.h"

#include "tests/support/graphics_fixture.h"

// Linked with the library's hosts, which run a student program; these tests never start it.
int Main() { return 0; }

namespace {

using namespace graphics_fixture;
using namespace buffer_pixels;

// Keeps the coordinate system: an InSystem around a loop of cases holds it.
class Drawing : public GraphicsTest {};

// --- Lines ---------------------------------------------------------------------------------------

TEST_F(Drawing, ALineRunsFromPixelToPixelWithOnePixelPerStep) {
    const struct {
        const char *system;
        double x, y, dx, dy;
        Pixel from, to;
    } cases[] = {
        {"cartesian", 1, 1, 1, 0.5, {72, 216}, {144, 180}},  // Up the screen.
        {"cartesian", 2, 3, -1, -2, {144, 72}, {72, 216}},
        {"cartesian", 0, 4, 0, -1, {0, 0}, {0, 72}},
        {"screen", 10, 20, 30, 5, {10, 20}, {40, 25}},       // Down the screen.
        {"screen", 100, 100, -7, -60, {100, 100}, {93, 40}},
        {"screen", 503, 287, -503, 0, {503, 287}, {0, 287}},
        // Each end is rounded on its own: 0.4 and 0.8 are pixels 0 and 1, though dx alone is 0.
        {"screen", 0.4, 3, 0.4, 0, {0, 3}, {1, 3}},
        {"screen", 2.5, 3.5, -1, -1, {3, 4}, {2, 3}},
        {"cartesian", 1.0 / 144, 2, 1.0 / 72, 0, {1, 144}, {2, 144}},  // 0.5 px and 1.5 px round up.
    };
    for (const auto &c : cases) {
        SetUp();
        InSystem system(c.system);
        SetPenColor("Red");
        MovePen(c.x, c.y);
        DrawLine(c.dx, c.dy);
        const std::string what = std::string(c.system) + " " + std::to_string(c.x) + "," + std::to_string(c.y) + " by " +
                                 std::to_string(c.dx) + "," + std::to_string(c.dy);
        EXPECT_EQ(GetCurrentX(), c.x + c.dx) << what;
        EXPECT_EQ(GetCurrentY(), c.y + c.dy) << what;

        const PixelSet painted = Painted();
        EXPECT_TRUE(painted.count(c.from)) << what << ": start pixel";
        EXPECT_TRUE(painted.count(c.to)) << what << ": end pixel";
        for (auto p : painted) EXPECT_EQ(osWindow->pixel(p.first, p.second), kRed) << what;
        // A one-pixel line: one pixel in each column (or row) it spans, inside the ends' box.
        const int across = std::abs(c.to.first - c.from.first), down = std::abs(c.to.second - c.from.second);
        EXPECT_EQ(int(painted.size()), std::max(across, down) + 1) << what;
        const Box box = BoundsOf(painted);
        EXPECT_EQ(box.left, std::min(c.from.first, c.to.first)) << what;
        EXPECT_EQ(box.right, std::max(c.from.first, c.to.first)) << what;
        EXPECT_EQ(box.top, std::min(c.from.second, c.to.second)) << what;
        EXPECT_EQ(box.bottom, std::max(c.from.second, c.to.second)) << what;
        std::set<int> major;
        for (auto [h, v] : painted) major.insert(across >= down ? h : v);
        EXPECT_EQ(major.size(), painted.size()) << what << ": two pixels in one step";
    }
}

// Coordinates beyond int's range stand for pixels far off the window on their side; a point
// that is not a number draws nothing, and an infinite radius has no point near the window.
TEST_F(Drawing, HugeInfiniteAndNanValuesDrawWhatTheyMean) {
    const auto row = [](int from, int to) {
        PixelSet pixels;
        for (int h = from; h <= to; ++h) pixels.insert({h, 216});
        return pixels;
    };
    PixelSet column;
    for (int v = 0; v <= 216; ++v) column.insert({72, v});
    const struct {
        const char *what;
        void (*draw)();
        PixelSet painted;
    } cases[] = {
        {"DrawLine(1e9, 0)", [] { DrawLine(1e9, 0); }, row(72, kWidth - 1)},
        {"DrawLine(1e300, 0)", [] { DrawLine(1e300, 0); }, row(72, kWidth - 1)},
        {"DrawLine(inf, 0)", [] { DrawLine(INFINITY, 0); }, row(72, kWidth - 1)},
        {"DrawLine(-1e9, 0)", [] { DrawLine(-1e9, 0); }, row(0, 72)},
        {"DrawLine(-inf, 0)", [] { DrawLine(-INFINITY, 0); }, row(0, 72)},
        {"DrawLine(0, 1e12)", [] { DrawLine(0, 1e12); }, column},
        {"DrawLine(nan, 0)", [] { DrawLine(NAN, 0); }, {}},
        {"DrawLine(0, nan)", [] { DrawLine(0, NAN); }, {}},
        {"DrawArc(inf, 0, 90)", [] { DrawArc(INFINITY, 0, 90); }, {}},
        {"DrawArc(nan, 0, 90)", [] { DrawArc(NAN, 0, 90); }, {}},
        {"DrawArc(1, nan, 90)", [] { DrawArc(1, NAN, 90); }, {}},
        {"DrawEllipticalArc(1, inf, 0, 360)", [] { DrawEllipticalArc(1, INFINITY, 0, 360); }, {}},
        {"DrawTextString at nan", [] { MovePen(NAN, 1); DrawTextString("Hello"); }, {}},
    };
    for (const auto &c : cases) {
        SetUp();
        MovePen(1, 1);  // Pixel (72, 216).
        c.draw();
        EXPECT_EQ(Painted(), c.painted) << c.what;
    }
    // Ovals beyond the 16-bit pixel range: whatever their cut rectangle shows, with no undefined
    // behaviour on the way (the sanitizer build checks the conversions).
    for (double r : {1e9, -1e9, 1e300, -1e300}) {
        MovePen(1, 1);
        DrawArc(r, 0, 90);
        DrawEllipticalArc(r, 1, 45, 360);
        StartFilledRegion(0.5);
        DrawArc(r, 10, 200);
        EndFilledRegion();
    }
}

TEST_F(Drawing, AZeroLineIsThePensPixelAlone) {
    const struct {
        const char *system;
        double x, y;
        Pixel pixel;
    } cases[] = {{"cartesian", 1, 1, {72, 216}}, {"cartesian", 3.5, 0.25, {252, 270}},
                 {"screen", 17, 9, {17, 9}},     {"screen", 16.5, 8.49, {17, 8}}};
    for (const auto &c : cases) {
        SetUp();
        InSystem system(c.system);
        MovePen(c.x, c.y);
        DrawLine(0, 0);
        EXPECT_EQ(Painted(), PixelSet{c.pixel}) << c.system << " " << c.x << "," << c.y;
        EXPECT_EQ(GetCurrentX(), c.x);
        EXPECT_EQ(GetCurrentY(), c.y);
    }
}

TEST_F(Drawing, AnLSharesItsCornerAndThePenIsNotRounded) {
    const struct {
        const char *system;
        double x, y, side;
        Pixel start;
        int across, up;  // The legs' lengths in pixels, up the screen (negative: down).
    } cases[] = {{"cartesian", 1, 1, 1, {72, 216}, 72, 72},
                 {"cartesian", 0.3, 0.7, 0.55, {22, 238}, 39, 40},  // 21.6 to 61.2, 237.6 to 198.
                 {"screen", 10, 10, 20, {10, 10}, 20, -20}};
    for (const auto &c : cases) {
        SetUp();
        InSystem system(c.system);
        MovePen(c.x, c.y);
        DrawLine(c.side, 0);
        DrawLine(0, c.side);
        EXPECT_EQ(GetCurrentX(), c.x + c.side) << c.system;
        EXPECT_EQ(GetCurrentY(), c.y + c.side) << c.system;
        PixelSet want;
        const Pixel corner{c.start.first + c.across, c.start.second};
        for (int i = 0; i <= c.across; ++i) want.insert({c.start.first + i, c.start.second});
        for (int i = 0; i <= std::abs(c.up); ++i) want.insert({corner.first, corner.second - (c.up > 0 ? i : -i)});
        EXPECT_EQ(Painted(), want) << c.system << " " << c.x << "," << c.y;
    }
}

TEST_F(Drawing, AChainOfSegmentsStartsEachOnThePreviousEnd) {
    // Summed in doubles, 0.3 + 0.3 + 0.3 is just under 0.9; each end pixel is taken from the
    // sum itself, so the chain leaves no gap and doubles no pixel.
    InSystem system("screen");
    MovePen(0.3, 5);
    double x = 0.3;
    for (int i = 0; i < 6; ++i) {
        DrawLine(0.3, 0.4);
        x += 0.3;
    }
    EXPECT_EQ(GetCurrentX(), x);
    PixelSet want;
    double px = 0.3, py = 5;
    for (int i = 0; i < 6; ++i) {
        const double nx = px + 0.3, ny = py + 0.4;
        want.insert({Round(px), Round(py)});
        want.insert({Round(nx), Round(ny)});
        px = nx;
        py = ny;
    }
    const PixelSet painted = Painted();
    for (auto p : want) EXPECT_TRUE(painted.count(p)) << p.first << "," << p.second;
    EXPECT_EQ(BoundsOf(painted).right, Round(px));
    EXPECT_EQ(BoundsOf(painted).bottom, Round(py));
}

TEST_F(Drawing, EraseModeClearsToWhite) {
    for (const char *name : {"cartesian", "screen"}) {
        SetUp();
        InSystem system(name);
        const double unit = UnitsX(1);
        SetPenColor("Blue");
        for (int row = 0; row < 5; ++row) {
            MovePen(10 * unit, (20 + row) * unit);
            DrawLine(40 * unit, 0);
        }
        const PixelSet before = Painted();
        ASSERT_EQ(before.size(), 5u * 41);
        SetEraseMode(true);
        MovePen(20 * unit, 22 * unit);
        DrawLine(10 * unit, 0);
        SetEraseMode(false);
        const int row = ScaleY(22 * unit);
        for (auto [h, v] : before) {
            const bool cleared = v == row && h >= 20 && h <= 30;
            EXPECT_EQ(osWindow->pixel(h, v), cleared ? kWhite : 0xFF0000FFu) << name << " " << h << "," << v;
        }
        EXPECT_EQ(Painted().size(), before.size() - 11) << name;
    }
}

// --- Region states, as lines and arcs see them ----------------------------------------------------

TEST_F(Drawing, RegionStatesMoveAsThePenDoes) {
    enum Op { kMove, kLine, kArc };
    const struct {
        int state;
        Op op;
        int after;
        const char *error;
    } cases[] = {
        {0, kMove, 0, nullptr}, {1, kMove, 1, nullptr}, {2, kMove, 3, nullptr}, {3, kMove, 3, nullptr},
        {0, kLine, 0, nullptr}, {1, kLine, 2, nullptr}, {2, kLine, 2, nullptr},
        {3, kLine, 3, "Region segments must be contiguous"},
        {0, kArc, 0, nullptr},  {1, kArc, 2, nullptr},  {2, kArc, 2, nullptr},
        {3, kArc, 3, "Region segments must be contiguous"},
    };
    const char *names[] = {"MovePen", "DrawLine", "DrawArc"};
    for (const auto &c : cases) {
        SetUp();
        MovePen(2, 2);
        regionState = RegionState(c.state);
        const std::string error = ErrorOf([&] {
            switch (c.op) {
                case kMove: MovePen(2, 2); break;
                case kLine: DrawLine(1, 0.5); break;
                case kArc: DrawArc(0.5, 0, 90); break;
            }
        });
        const std::string what = std::string(names[c.op]) + " in state " + std::to_string(c.state);
        EXPECT_EQ(regionState, c.after) << what;
        EXPECT_EQ(error, c.error ? c.error : "(no error)") << what;
        if (c.error) {
            EXPECT_EQ(GetCurrentX(), 2) << what;
            EXPECT_EQ(GetCurrentY(), 2) << what;
            EXPECT_TRUE(Painted().empty()) << what << ": drew";
        }
    }
}

TEST_F(Drawing, OnlyAMoveAfterASegmentBreaksTheOutline) {
    regionState = RegionState(kRegionStarted);
    MovePen(1, 1);
    MovePen(2, 2);  // Moves before the first segment are free.
    EXPECT_EQ(regionState, 1);
    DrawLine(1, 0);
    DrawArc(0.5, 270, 90);
    DrawLine(0, 1);
    EXPECT_EQ(regionState, 2);
    // Back onto the very same point still breaks it: there is no tolerance.
    const double x = GetCurrentX(), y = GetCurrentY();
    MovePen(x, y);
    EXPECT_EQ(ErrorOf([] { DrawLine(-1, 0); }), "Region segments must be contiguous");
    EXPECT_EQ(ErrorOf([] { DrawArc(1, 0, 90); }), "Region segments must be contiguous");
    EXPECT_EQ(GetCurrentX(), x);
    EXPECT_EQ(GetCurrentY(), y);
}

// --- Arcs on the buffer ----------------------------------------------------------------------------

TEST_F(Drawing, AFramedOvalTouchesEverySideOfItsRectangleAndStaysInside) {
    const struct {
        const char *system;
        double x, y, rx, ry;
        Box want;  // The rounded diameters' box: columns left..right, rows top..bottom.
    } cases[] = {
        {"screen", 60, 50, 20, 20, {20, 30, 60, 70}},
        {"screen", 300, 100, 50, 12, {200, 88, 300, 112}},
        {"screen", 10.4, 10.4, 3.3, 3.3, {4, 7, 11, 14}},  // ScaleX(3.8) = 4, PixelsX(6.6) = 7.
        {"cartesian", 2, 2, 0.5, 0.5, {72, 108, 144, 180}},
        {"cartesian", 5, 1.5, 1, 0.25, {216, 162, 360, 198}},
    };
    for (const auto &c : cases) {
        SetUp();
        InSystem system(c.system);
        MovePen(c.x, c.y);
        DrawEllipticalArc(c.rx, c.ry, 0, 360);
        const std::string what = std::string(c.system) + " " + std::to_string(c.rx) + " by " + std::to_string(c.ry);
        const PixelSet painted = Painted();
        const Box box = BoundsOf(painted);
        EXPECT_EQ(box.left, c.want.left) << what;
        EXPECT_EQ(box.right, c.want.right) << what;
        EXPECT_EQ(box.top, c.want.top) << what;
        EXPECT_EQ(box.bottom, c.want.bottom) << what;
        // A frame, not a fill: the middle stays white, and every row of the box has both sides.
        const int midH = (c.want.left + c.want.right) / 2, midV = (c.want.top + c.want.bottom) / 2;
        EXPECT_EQ(osWindow->pixel(midH, midV), kWhite) << what;
        for (int v = c.want.top; v <= c.want.bottom; ++v) {
            int left = 0, right = 0;
            for (int h = c.want.left; h <= c.want.right; ++h) {
                if (!painted.count({h, v})) continue;
                left += h <= midH;
                right += h >= midH;
            }
            EXPECT_TRUE(left > 0 && right > 0) << what << ": row " << v;
        }
        // Radians' pi is short by about 1e-10: the circle comes back that close per unit of radius.
        EXPECT_NEAR(GetCurrentX(), c.x, 1e-9 * (1 + c.rx)) << what;
        EXPECT_NEAR(GetCurrentY(), c.y, 1e-9 * (1 + c.ry)) << what;
    }
}

TEST_F(Drawing, EveryOvalSizeIsAClosedThinFrameOnItsRectangle) {
    // The buffer's own oval at every small size: inside the rectangle, on all four sides,
    // symmetric both ways, one 8-connected frame, and hollow once it is big enough to be.
    for (int width = 1; width <= 34; ++width) {
        for (int height = 1; height <= 34; ++height) {
            SetUp();
            const PixelRect rect{10, 20, std::int16_t(10 + height), std::int16_t(20 + width)};
            {
                DrawingBracket bracket;
                bracket.prepare();
                bracket.surface()->frameOval(rect);
            }
            const std::string what = std::to_string(width) + " x " + std::to_string(height);
            const PixelSet painted = Painted();
            const Box box = BoundsOf(painted);
            ASSERT_EQ(box.left, 20) << what;
            ASSERT_EQ(box.right, 20 + width - 1) << what;
            ASSERT_EQ(box.top, 10) << what;
            ASSERT_EQ(box.bottom, 10 + height - 1) << what;
            for (auto [h, v] : painted) {
                ASSERT_TRUE(painted.count({2 * 20 + width - 1 - h, v})) << what << ": not mirrored across";
                ASSERT_TRUE(painted.count({h, 2 * 10 + height - 1 - v})) << what << ": not mirrored down";
            }
            PixelSet reached{*painted.begin()};
            std::vector<Pixel> todo{*painted.begin()};
            while (!todo.empty()) {
                const auto [h, v] = todo.back();
                todo.pop_back();
                for (int dh = -1; dh <= 1; ++dh) {
                    for (int dv = -1; dv <= 1; ++dv) {
                        const Pixel next{h + dh, v + dv};
                        if (painted.count(next) && reached.insert(next).second) todo.push_back(next);
                    }
                }
            }
            ASSERT_EQ(reached.size(), painted.size()) << what << ": broken";
            if (width > 2 && height > 2) {
                EXPECT_EQ(osWindow->pixel(20 + width / 2, 10 + height / 2), kWhite) << what << ": filled";
            }
        }
    }
}

TEST_F(Drawing, QuarterArcsLandInTheirQuadrantCounterClockwiseOnTheScreen) {
    // Quadrants as seen on the screen: 0 upper right, 1 upper left, 2 lower left, 3 lower right.
    const struct {
        double start, sweep;
        int quadrant;
    } arcs[] = {{0, 90, 0},   {90, 90, 1},  {180, 90, 2}, {270, 90, 3},
                {90, -90, 0}, {180, -90, 1}, {-90, -90, 2}, {360, -90, 3}};
    for (const char *name : {"cartesian", "screen"}) {
        for (const auto &a : arcs) {
            SetUp();
            InSystem system(name);
            const double unit = UnitsX(1), s = screenCoords ? -1 : 1;
            // The centre on pixel (200, 150); the pen on the circle at the start angle.
            const double r = 40 * unit, xc = 200 * unit, yc = screenCoords ? 150 : (kHeight - 150) * unit;
            MovePen(xc + r * std::cos(Radians(a.start)), yc + s * r * std::sin(Radians(a.start)));
            DrawArc(r, a.start, a.sweep);
            const std::string what = std::string(name) + " from " + std::to_string(a.start) + " over " + std::to_string(a.sweep);
            const PixelSet painted = Painted();
            ASSERT_FALSE(painted.empty()) << what;
            const bool right = a.quadrant == 0 || a.quadrant == 3, up = a.quadrant <= 1;
            const Box box = BoundsOf(painted);
            EXPECT_EQ(right ? box.left : box.right, 200) << what;
            EXPECT_EQ(right ? box.right : box.left, right ? 240 : 160) << what;
            EXPECT_EQ(up ? box.bottom : box.top, 150) << what;
            EXPECT_EQ(up ? box.top : box.bottom, up ? 110 : 190) << what;
        }
    }
}

TEST_F(Drawing, FramedArcsUseRoundedAnglesAndErase) {
    // Each arc frames the same pixels as the whole-degree arc on the same circle.
    const struct {
        double start, sweep, wholeStart, wholeSweep;
    } cases[] = {{0.4, 89.6, 0, 90}, {0.5, 89.5, 1, 90}, {-0.5, 45.49, 0, 45}, {179.6, -90.4, 180, -90}};
    InSystem system("screen");
    auto frame = [](double start, double sweep) {
        SetPenColor("Black");
        MovePen(250 + 60 * std::cos(Radians(start)), 140 - 60 * std::sin(Radians(start)));
        DrawArc(60, start, sweep);
    };
    for (const auto &c : cases) {
        SetUp();
        frame(c.wholeStart, c.wholeSweep);
        const PixelSet want = Painted();
        ASSERT_GT(want.size(), 40u) << c.wholeStart << " over " << c.wholeSweep;
        SetUp();
        frame(c.start, c.sweep);
        EXPECT_EQ(Painted(), want) << c.start << " over " << c.sweep;
        // Erase mode clears the same pixels.
        SetEraseMode(true);
        frame(c.wholeStart, c.wholeSweep);
        SetEraseMode(false);
        EXPECT_TRUE(Painted().empty()) << c.start << " over " << c.sweep;
    }
}

TEST_F(Drawing, ArcsPastAHalfTurnLeaveOnlyTheirGap) {
    // On the screen about (250, 140), radius 60: every pixel of the whole oval away from the
    // gap's quadrant is framed, and none well inside the gap.
    const struct {
        double start, sweep;
        int gap;  // The quadrant left out: 0 upper right, 1 upper left, 2 lower left, 3 lower right.
    } cases[] = {{0, 270, 3}, {90, 270, 0}, {180, 270, 1}, {0, -270, 0}, {270, -270, 3}};
    InSystem system("screen");
    auto frame = [](double start, double sweep) {
        MovePen(250 + 60 * std::cos(Radians(start)), 140 - 60 * std::sin(Radians(start)));
        DrawArc(60, start, sweep);
    };
    frame(0, 360);
    const PixelSet whole = Painted();
    ASSERT_GT(whole.size(), 300u);
    for (const auto &c : cases) {
        SetUp();
        frame(c.start, c.sweep);
        const PixelSet painted = Painted();
        for (auto [h, v] : whole) {
            const int dh = h - 250, dv = v - 140;
            const bool right = dh > 0, up = dv < 0;
            const int quadrant = up ? (right ? 0 : 1) : (right ? 3 : 2);
            const bool nearAxis = std::abs(dh) <= 1 || std::abs(dv) <= 1;
            if (nearAxis) continue;
            EXPECT_EQ(painted.count({h, v}) == 1, quadrant != c.gap) << c.start << " over " << c.sweep << " at " << h << "," << v;
        }
        for (auto p : painted) EXPECT_TRUE(whole.count(p)) << c.start << " over " << c.sweep << ": off the oval";
    }
}

// --- Where the pen ends -------------------------------------------------------------------------

TEST_F(Drawing, ThePenEndsOnTheArcsEndFromTheExactAngles) {
    const double d2r = 3.1415926535 / 180;
    const struct {
        const char *system;
        bool inRegion;
        double x, y, rx, ry, start, sweep, wantX, wantY;
    } cases[] = {
        {"cartesian", false, 2, 2, 1, 1, 0, 360, 2, 2},  // The full circle back to the start.
        {"screen", false, 100, 100, 20, 20, 0, 360, 100, 100},
        {"cartesian", false, 2, 2, 1, 1, 90, 180, 2, 0},  // Centre below the pen, through the left.
        {"screen", false, 100, 100, 20, 20, 90, 180, 100, 140},
        {"cartesian", false, 2, 2, 1, 1, 0, -90, 1, 1},  // Clockwise to the lowest point.
        {"screen", false, 100, 100, 20, 20, 0, -90, 80, 120},
        {"cartesian", false, 2, 2, 1, 1, 0.4, 89.6, 2 - std::cos(0.4 * d2r), 2 - std::sin(0.4 * d2r) + 1},
        {"cartesian", false, 3, 2, 2, 1, 0, 90, 1, 3},  // An ellipse.
        {"screen", false, 3, 2, 2, 1, 0, 90, 1, 1},
        {"cartesian", false, 2, 2, 1, 1, 0, 720, 2, 2},
        {"cartesian", true, 2, 2, 1, 1, 0, 0, 2, 2},  // Nothing traced, yet the outline goes on.
        {"screen", true, 100, 100, 20, 20, 90, -180, 100, 140},  // Clockwise through the right.
        {"cartesian", true, 2, 2, 1, 1, 0, 400, 1 + std::cos(40 * d2r), 2 + std::sin(40 * d2r)},
    };
    for (const auto &c : cases) {
        SetUp();
        InSystem system(c.system);
        MovePen(c.x, c.y);
        if (c.inRegion) regionState = RegionState(kRegionStarted);
        DrawEllipticalArc(c.rx, c.ry, c.start, c.sweep);
        const std::string what = std::string(c.system) + (c.inRegion ? " region " : " ") + std::to_string(c.start) +
                                 " over " + std::to_string(c.sweep);
        EXPECT_NEAR(GetCurrentX(), c.wantX, 1e-9 * (1 + c.rx)) << what;
        EXPECT_NEAR(GetCurrentY(), c.wantY, 1e-9 * (1 + c.ry)) << what;
        EXPECT_EQ(regionState, c.inRegion ? 2 : 0) << what;
        regionState = RegionState(kNoRegion);
    }
}

// --- The calls arcs make ----------------------------------------------------------------------------

struct Call {
    enum Kind { kMoveTo, kLineTo, kOval, kArc } kind;
    int h = 0, v = 0;
    PixelRect rect;
    int startAngle = 0, arcAngle = 0;
};

// Records what the drawing operations ask of the buffer, in place of the buffer.
class RecordingSurface final : public Surface {
public:
    std::vector<Call> calls;

    PixelRect bounds() const override { return {0, 0, kHeight, kWidth}; }
    void setForeColor(std::uint16_t, std::uint16_t, std::uint16_t) override {}
    void setPenMode(int) override {}
    void setTextMode(int) override {}
    int penMode() const override { return kPenPaint; }
    int textMode() const override { return kTextPaint; }
    void setPenWidth(int) override {}
    void setSmoothing(bool) override {}
    void erase(PixelRect) override {}
    void moveTo(int h, int v) override { calls.push_back({Call::kMoveTo, h, v, {}, 0, 0}); }
    void lineTo(int h, int v) override { calls.push_back({Call::kLineTo, h, v, {}, 0, 0}); }
    void frameOval(PixelRect r) override { calls.push_back({Call::kOval, 0, 0, r, 0, 0}); }
    void frameArc(PixelRect r, int startAngle, int arcAngle) override {
        calls.push_back({Call::kArc, 0, 0, r, startAngle, arcAngle});
    }
    void openRegion() override {}
    bool closeRegionAndFill(const std::uint8_t *) override { return false; }
    void discardRegion() override {}
    int fontNumber(const std::string &) override { return 0; }
    int standInFontNumber(const std::string &, const std::string &) override { return 0; }
    void setTextFont(int) override {}
    void setTextSize(int) override {}
    void setTextFace(int) override {}
    FontMetrics fontMetrics() override { return {}; }
    std::string fontFamily() override { return {}; }
    int textWidth(const std::string &) override { return 0; }
    int drawText(const std::string &) override { return 0; }
    void drawPicture(const Picture &, PixelRect) override {}
    void copyPixels(std::uint32_t *) const override {}
    std::uint32_t pixel(int, int) const override { return kWhite; }
};

// Puts a recording surface in the buffer's place for one test.
class Recorded : public Drawing {
protected:
    void SetUp() override {
        Drawing::SetUp();
        std::lock_guard hold(*osLock);
        saved_ = std::move(osWindow);
        osWindow = std::make_unique<RecordingSurface>();
    }
    void TearDown() override {
        {
            std::lock_guard hold(*osLock);
            osWindow = std::move(saved_);
        }
        Drawing::TearDown();
    }
    std::vector<Call> &calls() { return static_cast<RecordingSurface *>(osWindow.get())->calls; }

private:
    std::unique_ptr<Surface> saved_;
};

TEST_F(Recorded, ALineIsOneMoveAndOneLineInSixteenBits) {
    InSystem system("screen");
    MovePen(40000, -3.5);
    DrawLine(-40000 + 32768, 0);
    ASSERT_EQ(calls().size(), 2u);
    EXPECT_EQ(calls()[0].kind, Call::kMoveTo);
    EXPECT_EQ(calls()[0].h, -25536);  // Cut to 16 bits, not clamped.
    EXPECT_EQ(calls()[0].v, -3);
    EXPECT_EQ(calls()[1].kind, Call::kLineTo);
    EXPECT_EQ(calls()[1].h, -32768);
}

TEST_F(Recorded, AFramedArcGetsItsRectangleAndAnglesInSixteenBits) {
    const struct {
        const char *system;
        double x, y, rx, ry, start, sweep;
        bool checkRect;
        PixelRect rect;  // top, left, bottom, right
        int startAngle, arcAngle;
    } cases[] = {
        {"screen", 60, 50, 20, 20, 0, 360, true, {30, 20, 71, 61}, 90, -360},
        {"screen", 60, 50, 20, 10, 0, 90, true, {40, 20, 61, 61}, 90, -90},
        {"screen", 60, 50, 20, 20, 90, 180, true, {50, 40, 91, 81}, 0, -180},
        {"screen", 60, 50, 20, 20, 0, -90, true, {30, 20, 71, 61}, 90, 90},
        {"cartesian", 2, 2, 0.5, 0.5, 0, 360, true, {108, 72, 181, 145}, 90, -360},
        {"cartesian", 2, 2, -0.5, 0.5, 0, 360, true, {108, 216, 181, 145}, 90, -360},  // Negative: empty.
        {"screen", 60, 50, 20, 20, 0.4, 89.6, false, {}, 90, -90},
        {"screen", 60, 50, 20, 20, -0.5, 400, false, {}, 90, -400},
        {"screen", 60, 50, 20, 20, 32767.6, 10, false, {}, -32678, -10},  // 90 - (-32768) wraps.
        {"screen", 60, 50, 20, 20, 0, 32768, false, {}, 90, -32768},      // -(-32768) wraps.
    };
    for (const auto &c : cases) {
        calls().clear();
        InSystem system(c.system);
        MovePen(c.x, c.y);
        DrawEllipticalArc(c.rx, c.ry, c.start, c.sweep);
        const std::string what = std::string(c.system) + " " + std::to_string(c.start) + " over " + std::to_string(c.sweep);
        ASSERT_EQ(calls().size(), 1u) << what;
        EXPECT_EQ(calls()[0].kind, Call::kArc) << what;
        if (c.checkRect) {
            const PixelRect r = calls()[0].rect;
            EXPECT_EQ(r, c.rect) << what << ": got " << r.top << "," << r.left << "," << r.bottom << "," << r.right;
        }
        EXPECT_EQ(calls()[0].startAngle, c.startAngle) << what;
        EXPECT_EQ(calls()[0].arcAngle, c.arcAngle) << what;
    }
}

// The point of the circle of radius r (pixels, screen system) about (xc, yc) at angle t degrees.
Pixel OnCircle(double xc, double yc, double r, double t) {
    return {Round(xc + r * std::cos(Radians(t))), Round(yc - r * std::sin(Radians(t)))};
}

TEST_F(Recorded, ATracedArcIsAPolylineOfAboutOnePixelSteps) {
    const struct {
        double r, start, sweep;
        double from, to;  // Traced from angle from to angle to: from the pen, clockwise too.
    } cases[] = {{20, 0, 90, 0, 90},         {20, 0, -90, 0, -90},     {50, 30, 300, 30, 330},
                 {5, 200, 359.9, 200, 559.9}, {100, -45, 10, -45, -35}, {1000, 10, 100, 10, 110}};
    InSystem system("screen");
    for (const auto &c : cases) {
        calls().clear();
        const double xc = 250, yc = 140;
        MovePen(xc + c.r * std::cos(Radians(c.start)), yc - c.r * std::sin(Radians(c.start)));
        regionState = RegionState(kRegionStarted);
        DrawArc(c.r, c.start, c.sweep);
        const std::string what = std::to_string(c.r) + " from " + std::to_string(c.start) + " over " + std::to_string(c.sweep);
        const auto &got = calls();
        ASSERT_GE(got.size(), 2u) << what;
        EXPECT_EQ(got.front().kind, Call::kMoveTo) << what;
        EXPECT_EQ(Pixel(got.front().h, got.front().v), OnCircle(xc, yc, c.r, c.from)) << what;
        EXPECT_EQ(Pixel(got.back().h, got.back().v), OnCircle(xc, yc, c.r, c.to)) << what;
        // A point every step; the one within a step of the end becomes the end itself.
        const double step = std::atan2(1, c.r), sweep = std::fabs(Radians(c.to) - Radians(c.from));
        EXPECT_EQ(int(got.size()) - 1, int(std::floor(sweep / step))) << what;
        for (std::size_t i = 1; i < got.size(); ++i) {
            EXPECT_EQ(got[i].kind, Call::kLineTo) << what;
            EXPECT_NEAR(std::hypot(got[i].h - xc, got[i].v - yc), c.r, 1) << what << ": point " << i;
            EXPECT_LE(std::max(std::abs(got[i].h - got[i - 1].h), std::abs(got[i].v - got[i - 1].v)), 2) << what;
        }
        regionState = RegionState(kNoRegion);
    }
}

TEST_F(Recorded, TracingEdgeCases) {
    const struct {
        const char *what;
        double r, start, sweep;
        std::vector<Call::Kind> kinds;  // Empty: only the count bound is checked.
    } cases[] = {
        {"a sweep of 0 traces nothing", 20, 10, 0, {}},
        {"less than one step is one line", 20, 10, 0.5, {Call::kLineTo}},
        // Clockwise, the points go to the buffer from the pen on; the far end is not lost.
        {"less than one step clockwise still reaches the far end", 20, 10, -0.5, {Call::kMoveTo, Call::kLineTo}},
        {"a whole oval", 20, 0, 400, {Call::kOval}},
        {"a whole oval clockwise", 20, 0, -360, {Call::kOval}},
        {"a hair short of 360 counts as whole", 20, 0, 359.999999999995, {Call::kOval}},
        {"just short of whole", 1, 10, 359.9999999999, {}},
    };
    InSystem system("screen");
    for (const auto &c : cases) {
        calls().clear();
        MovePen(100, 100);
        regionState = RegionState(kRegionOutlining);
        DrawArc(c.r, c.start, c.sweep);
        std::vector<Call::Kind> kinds;
        for (const auto &call : calls()) kinds.push_back(call.kind);
        if (!c.kinds.empty() || c.sweep == 0) {
            EXPECT_EQ(kinds, c.kinds) << c.what;
        } else {
            ASSERT_FALSE(kinds.empty()) << c.what;
            EXPECT_EQ(kinds.front(), Call::kMoveTo) << c.what;
            for (std::size_t i = 1; i < kinds.size(); ++i) EXPECT_EQ(kinds[i], Call::kLineTo) << c.what;
        }
        if (!calls().empty() && calls()[0].kind == Call::kOval) {
            // The same rectangle as a framed oval: about the centre one radius left of the pen.
            EXPECT_EQ(calls()[0].rect, (PixelRect{std::int16_t(100 - 20), 60, 121, 101})) << c.what;
        }
        EXPECT_EQ(regionState, 2) << c.what;
        regionState = RegionState(kNoRegion);
    }
}

TEST_F(Recorded, TracingEndsForAnyRadius) {
    // Radii whose one-pixel step is tiny, or vanishes beside the angle: a bounded number of
    // segments, the last exactly on the arc's end.
    const struct {
        double r, start, sweep;
    } cases[] = {{1e6, 0, 90}, {1e9, 0, 359}, {1e6, 1e17, 90}, {0, 0, 90}};
    InSystem system("screen");
    for (const auto &c : cases) {
        calls().clear();
        MovePen(100, 100);
        regionState = RegionState(kRegionStarted);
        DrawArc(c.r, c.start, c.sweep);
        EXPECT_LE(calls().size(), (1u << 18) + 2) << c.r << " from " << c.start;
        const double xc = 100 + c.r * std::cos(Radians(c.start + 180)), yc = 100 - c.r * std::sin(Radians(c.start + 180));
        const double t1 = Radians(c.start + c.sweep);
        ASSERT_FALSE(calls().empty());
        EXPECT_EQ(calls().back().kind, Call::kLineTo);
        EXPECT_EQ(calls().back().h, std::int16_t(ScaleX(std::cos(t1) * c.r + xc))) << c.r << " from " << c.start;
        EXPECT_EQ(calls().back().v, std::int16_t(ScaleY(std::sin(t1) * -c.r + yc))) << c.r << " from " << c.start;
        EXPECT_EQ(regionState, 2);
        regionState = RegionState(kNoRegion);
    }
}

}  // namespace
