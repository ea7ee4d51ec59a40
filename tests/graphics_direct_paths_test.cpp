// SPDX-License-Identifier: Zlib
// The buffer's direct paths (lines, ovals and fills written straight into the image's rows)
// against its plain ones (the painter's lines and points, the fill's crossing per edge and row in
// doubles): two surfaces take the same random calls and must hold the same pixels after each.
// Shapes reach past every side of a small buffer, and a few far beyond it, where the direct paths
// hand over to the plain ones. Filled regions drawn through the library, whose outlines are
// recorded without the drawing bracket, are checked against the same calls taking the bracket
// for every line and arc onto a plain buffer.
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <mutex>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vantry.h>
#include <vector>

#include "graphics/services/qt/qt_surface.h"
#include "tests/support/graphics_seam.h"

// Linked with the library's hosts, which run a student program; these tests never start it.
int Main() { return 0; }

namespace {

using vantry::gfx::QtSurface;
using vantry::gfx::PixelRect;

constexpr int kWidth = 96, kHeight = 64;

constexpr std::uint8_t kPatterns[5][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, {0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22},
    {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA}, {0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD},
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
};

class DirectPaths : public ::testing::Test {
protected:
    static void SetUpTestSuite() { vantry::seam::StartHeadless(); }

    QtSurface direct_{PixelRect{0, 0, kHeight, kWidth}};
    QtSurface plain_{PixelRect{0, 0, kHeight, kWidth}, QtSurface::Paths::kPlain};
    std::mt19937 random_{20261224};

    int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    // The same call on both surfaces.
    template <typename Call>
    void both(Call call) {
        call(direct_);
        call(plain_);
    }

    // A new pen color now and then (a light one, so that later shapes show on earlier ones),
    // and now and then the clearing pen.
    void maybeChangePen() {
        if (uniform(0, 3) == 0) {
            const auto r = std::uint16_t(uniform(0, 65535)), g = std::uint16_t(uniform(0, 65535)), b = std::uint16_t(uniform(0, 65535));
            both([&](QtSurface &s) { s.setForeColor(r, g, b); });
        }
        const int mode = uniform(0, 7) == 0 ? vantry::gfx::kPenClear : vantry::gfx::kPenPaint;
        both([&](QtSurface &s) { s.setPenMode(mode); });
    }

    // Whether both buffers hold the same pixels; the first difference is reported with what.
    bool same(const std::string &what) {
        std::vector<std::uint32_t> a(std::size_t(kWidth) * kHeight), b(a.size());
        direct_.copyPixels(a.data());
        plain_.copyPixels(b.data());
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (a[i] != b[i]) {
                ADD_FAILURE() << what << ": pixel " << i % kWidth << "," << i / kWidth << " is " << std::hex << a[i]
                              << " directly, " << b[i] << " plainly";
                return false;
            }
        }
        return true;
    }

    // A contour through corners on both surfaces, from a move to the first.
    void contourOnBoth(const std::vector<std::pair<int, int>> &corners) {
        both([&](QtSurface &s) {
            s.moveTo(corners[0].first, corners[0].second);
            for (std::size_t i = 1; i < corners.size(); ++i) s.lineTo(corners[i].first, corners[i].second);
        });
    }

    // The region filled on both surfaces with one density's pattern; whether both filled the same.
    bool fillOnBoth(int density, const std::string &what) {
        bool filled[2];
        int which = 0;
        both([&](QtSurface &s) { filled[which++] = s.closeRegionAndFill(kPatterns[density]); });
        EXPECT_TRUE(filled[0] && filled[1]) << what;
        return same(what);
    }

    // A coordinate mostly on the buffer or just off it, sometimes far off.
    int coordinate(int size) {
        switch (uniform(0, 9)) {
            case 0: return uniform(-3, 2);
            case 1: return uniform(size - 3, size + 3);
            case 2: return uniform(-3 * size, 4 * size);
            default: return uniform(-1, size);
        }
    }
};

TEST_F(DirectPaths, LinesArePaintedAsThePainterPaintsThem) {
    for (int round = 0; round < 6000; ++round) {
        maybeChangePen();
        const int x1 = coordinate(kWidth), y1 = coordinate(kHeight);
        // Short lines at every slope, long ones, and now and then one far out or a single pixel.
        int x2 = x1 + uniform(-9, 9), y2 = y1 + uniform(-9, 9);
        if (round % 3 == 0) x2 = coordinate(kWidth), y2 = coordinate(kHeight);
        if (round % 97 == 0) x2 = x1 + uniform(-40000, 40000), y2 = y1 + uniform(-40000, 40000);
        if (round % 11 == 0) x2 = x1, y2 = y1;
        both([&](QtSurface &s) {
            s.moveTo(x1, y1);
            s.lineTo(x2, y2);
        });
        std::ostringstream what;
        what << "round " << round << ": (" << x1 << "," << y1 << ") to (" << x2 << "," << y2 << ")";
        if (!same(what.str())) break;
    }
}

TEST_F(DirectPaths, OvalsAndArcsArePaintedAsThePainterPaintsThem) {
    for (int round = 0; round < 3000; ++round) {
        maybeChangePen();
        const int left = coordinate(kWidth) - 10, top = coordinate(kHeight) - 10;
        // Flat and thin ones too, and empty rectangles.
        const int width = uniform(0, 5) == 0 ? uniform(-1, 2) : uniform(1, 70);
        const int height = uniform(0, 5) == 0 ? uniform(-1, 2) : uniform(1, 50);
        const PixelRect rect{std::int16_t(top), std::int16_t(left), std::int16_t(top + height), std::int16_t(left + width)};
        const int start = uniform(-400, 400), sweep = uniform(0, 3) == 0 ? 360 : uniform(-400, 400);
        both([&](QtSurface &s) {
            if (round % 5 == 0) {
                s.frameOval(rect);
            } else {
                s.frameArc(rect, start, sweep);
            }
        });
        std::ostringstream what;
        what << "round " << round << ": " << width << " x " << height << " at " << left << "," << top << " from " << start
             << " over " << sweep;
        if (!same(what.str())) break;
    }
}

TEST_F(DirectPaths, FillsPaintWhatThePlainPassPaints) {
    // Polygons convex and self-crossing, several contours, whole ovals, at every density; corners
    // around and across the buffer, now and then far off it, or beyond the direct fill's range.
    for (int round = 0; round < 3000; ++round) {
        maybeChangePen();
        const int density = uniform(0, 4);
        const bool tiny = round % 4 == 3;
        const int reach = round % 50 == 0 ? 100000 : 0;
        const int baseH = coordinate(kWidth), baseV = coordinate(kHeight);
        std::ostringstream what;
        what << "round " << round << " density " << density << ":";
        both([](QtSurface &s) { s.openRegion(); });
        const int contours = uniform(1, 3);
        std::pair<int, int> pen;
        for (int c = 0; c < contours; ++c) {
            if (uniform(0, 4) == 0) {
                const int left = coordinate(kWidth) - 20, top = coordinate(kHeight) - 20;
                const PixelRect rect{std::int16_t(top), std::int16_t(left), std::int16_t(top + uniform(0, 50)),
                                std::int16_t(left + uniform(0, 60))};
                what << " oval " << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom;
                both([&](QtSurface &s) { s.frameOval(rect); });
                continue;
            }
            std::vector<std::pair<int, int>> corners(std::size_t(uniform(2, 12)));
            for (auto &[h, v] : corners) {
                h = tiny ? baseH + uniform(0, 6) : coordinate(kWidth);
                v = tiny ? baseV + uniform(0, 6) : coordinate(kHeight);
                if (reach && uniform(0, 2) == 0) h = uniform(-reach, reach);
            }
            // Now and then a contour starts where the pen is: the outline goes on from there.
            if (c > 0 && uniform(0, 3) == 0) corners[0] = pen;
            const bool closed = uniform(0, 1);  // Closed by hand, or by the fill.
            what << (closed ? " closed" : " open");
            for (auto [h, v] : corners) what << " (" << h << "," << v << ")";
            pen = closed ? corners[0] : corners.back();
            if (closed) corners.push_back(corners[0]);
            contourOnBoth(corners);
        }
        if (!fillOnBoth(density, what.str())) break;
    }
}

TEST_F(DirectPaths, ConvexPolygonsPaintWhatThePlainPassPaints) {
    // Convex polygons, whose rows between two corners are crossed by two edges alone: corners
    // at rising angles about a centre, few or many, narrow or wider than the buffer, now and
    // then a corner twice or a contour on top of another; runs short and long at every offset.
    for (int round = 0; round < 2000; ++round) {
        maybeChangePen();
        const int density = uniform(0, 4);
        const double ch = uniform(-20, kWidth + 20), cv = uniform(-20, kHeight + 20);
        const double rh = uniform(1, round % 3 == 0 ? 120 : 40), rv = uniform(1, round % 3 == 1 ? 90 : 30);
        std::ostringstream what;
        what << "round " << round << " density " << density << ":";
        both([](QtSurface &s) { s.openRegion(); });
        for (int contour = uniform(0, 5) == 0 ? 2 : 1; contour > 0; --contour) {
            std::vector<std::pair<int, int>> corners;
            const int count = uniform(3, round % 5 == 0 ? 60 : 12);
            const double turn = uniform(0, 359) * std::numbers::pi / 180;
            for (int k = 0; k < count; ++k) {
                const double t = turn + 2 * std::numbers::pi * k / count;
                corners.emplace_back(int(std::lround(ch + rh * std::cos(t))), int(std::lround(cv + rv * std::sin(t))));
                if (uniform(0, 15) == 0) corners.push_back(corners.back());
            }
            for (auto [h, v] : corners) what << " (" << h << "," << v << ")";
            contourOnBoth(corners);
        }
        if (!fillOnBoth(density, what.str())) break;
    }
}

TEST_F(DirectPaths, ThePaintersLinesTakeTheColorAndModeSetSinceTheLastOne) {
    // Lines far off the buffer go to the painter, whose pen catches up with the color, the pen
    // mode and text drawn in between only then.
    const struct {
        const char *what;
        bool text, clear;
        std::uint16_t red;
    } cases[] = {{"a new color", false, false, 65535}, {"after text", true, false, 0}, {"clearing", false, true, 0}};
    for (const auto &c : cases) {
        both([&](QtSurface &s) {
            s.erase(s.bounds());
            s.setForeColor(0, 0, 65535);
            s.moveTo(-500, 10);
            s.lineTo(500, 10);
            s.setForeColor(c.red, 0, 0);
            s.setPenMode(c.clear ? vantry::gfx::kPenClear : vantry::gfx::kPenPaint);
            if (c.text) {
                s.moveTo(5, 40);
                s.drawText("Wx");
            }
            s.moveTo(20, -500);
            s.lineTo(20, 500);
            s.setPenMode(vantry::gfx::kPenPaint);
        });
        const std::uint32_t want = c.clear ? 0xFFFFFFFFu : 0xFF000000u | std::uint32_t(c.red >> 8) << 16;
        EXPECT_EQ(direct_.pixel(20, 30), want) << c.what;
        EXPECT_EQ(direct_.pixel(20, 10), want) << c.what << ": the crossing";
        EXPECT_EQ(direct_.pixel(60, 10), 0xFF0000FFu) << c.what;
        same(c.what);
    }
}

// Text from its layout, as the painter's own call draws it: the first time a string is drawn,
// the second (when its glyphs are kept) and after, in every face and several sizes, in both text
// modes over a fill, with tabs, kerned pairs, ligatures, marks, right-to-left text and a string
// with a line separator; the pen moves on as far on both surfaces.
TEST_F(DirectPaths, TextDrawsThePaintersPixels) {
    const char *strings[] = {"Vantry 10c", "AVAWAy To fi fl", "tab\there", "caf\xC3\xA9 \xE2\x82\xAC",
                             "e\xCC\x81 a\xCC\x88", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D abc", "a\xE2\x80\xA8" "b", "  spaced  "};
    const int family = direct_.fontNumber("DejaVu Sans");
    ASSERT_NE(family, 0);
    ASSERT_EQ(plain_.fontNumber("DejaVu Sans"), family);
    for (const int face : {0, 1, 2, 3}) {
        for (const int size : {9, 12, 20}) {
            both([&](QtSurface &s) {
                s.erase(s.bounds());
                s.setTextFont(family);
                s.setTextSize(size);
                s.setTextFace(face);
                s.setForeColor(0, 0, 65535);
                s.setPenMode(vantry::gfx::kPenPaint);
                s.openRegion();
                s.moveTo(0, 30);
                s.lineTo(kWidth, 30);
                s.lineTo(kWidth, kHeight);
                s.lineTo(0, kHeight);
                s.lineTo(0, 30);
                s.closeRegionAndFill(kPatterns[2]);
            });
            for (const char *text : strings) {
                for (int time = 0; time < 3; ++time) {
                    const int mode = time == 2 ? vantry::gfx::kTextClear : vantry::gfx::kTextPaint;
                    int advances[2], i = 0;
                    both([&](QtSurface &s) {
                        s.setTextMode(mode);
                        s.moveTo(3 + 7 * time, 20 + 19 * time);
                        advances[i++] = s.drawText(text);
                    });
                    const std::string what = std::string(text) + ", face " + std::to_string(face) + ", size " +
                                             std::to_string(size) + ", time " + std::to_string(time + 1);
                    EXPECT_EQ(advances[0], advances[1]) << what;
                    EXPECT_EQ(direct_.textWidth(text), advances[0]) << what;
                    if (!same(what)) return;
                }
            }
        }
    }
}

// --- Regions through the library -----------------------------------------------------------------

// A region program: a pen color and mode, perhaps a line before the region, then the outline's
// lines and arcs, with now and then a change of coordinate system or a length that is no number.
struct Step {
    enum Kind { kLine, kArc, kEllipse, kSystem } kind;
    double a = 0, b = 0, c = 0, d = 0;  // Lengths in pixels; arcs' angles in degrees.
};
struct Program {
    const char *color;
    bool erase;
    double density;
    bool screen;                      // The system the program starts in.
    double x, y;                      // Where the pen starts, in pixels from the top left.
    bool lineBefore;                  // A line drawn before the region, from the start.
    double moveX, moveY;              // Where the region's outline starts.
    std::vector<Step> steps;
};

class LibraryRegions : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        vantry::seam::StartHeadless();
        // A small window, so that outlines often reach past its sides.
        if (!vantry::seam::initialized) SetWindowSize(2.5, 1.5), InitGraphics();
    }

    int width_ = int(std::lround(GetWindowWidth() * GetXResolution()));
    int height_ = int(std::lround(GetWindowHeight() * GetYResolution()));
    std::unique_ptr<vantry::seam::Surface> recorded_ = std::make_unique<QtSurface>(PixelRect{0, 0, std::int16_t(height_), std::int16_t(width_)});
    std::unique_ptr<vantry::seam::Surface> bracketed_ =
        std::make_unique<QtSurface>(PixelRect{0, 0, std::int16_t(height_), std::int16_t(width_)}, QtSurface::Paths::kPlain);
    std::mt19937 random_{20261225};

    double real(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }
    int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    // A length: mostly short, whole or not, now and then long or no number at all.
    double length() {
        switch (uniform(0, 19)) {
            case 0: return real(-3 * width_, 3 * width_);
            case 1: return std::numeric_limits<double>::quiet_NaN();
            case 2: return double(uniform(-20, 20));
            default: return real(-25, 25);
        }
    }

    Program randomProgram() {
        static const char *const colors[] = {"Black", "Red", "Blue", "Dark Gray", "Cyan"};
        Program p{colors[uniform(0, 4)], uniform(0, 9) == 0, uniform(0, 3) == 0 ? real(0, 1) : uniform(0, 4) / 4.0,
                  uniform(0, 1) == 0, real(-10, width_ + 10), real(-10, height_ + 10), uniform(0, 3) == 0,
                  real(-10, width_ + 10), real(-10, height_ + 10), {}};
        const int steps = uniform(0, 14);
        for (int i = 0; i < steps; ++i) {
            switch (uniform(0, 11)) {
                case 0: p.steps.push_back({Step::kSystem, double(uniform(0, 1))}); break;
                case 1: case 2: p.steps.push_back({Step::kArc, real(0, 40), real(-400, 400), uniform(0, 4) == 0 ? 360.0 : real(-400, 400)}); break;
                case 3: p.steps.push_back({Step::kEllipse, real(-5, 50), real(-5, 30), real(-360, 360), real(-400, 400)}); break;
                default: p.steps.push_back({Step::kLine, length(), length()}); break;
            }
        }
        return p;
    }

    // A fine outline, as a polygon of many corners makes: a start on a whole pixel, then lines of
    // a pixel or so, many ending on the pixel they start from, and now and then arcs that come
    // back to where they started (two halves of one circle) or trace a single point.
    Program fineProgram() {
        Program p = randomProgram();
        p.moveX = uniform(0, width_);
        p.moveY = uniform(0, height_);
        p.steps.clear();
        // A quarter are lines alone, long runs of them past what the library keeps back at once.
        const bool linesAlone = uniform(0, 3) == 0;
        const int steps = uniform(1, 300);
        for (int i = 0; i < steps; ++i) {
            switch (uniform(linesAlone ? 3 : 0, 19)) {
                case 0: {
                    const double r = uniform(0, 12), start = 90.0 * uniform(0, 3);
                    p.steps.push_back({Step::kArc, r, start, 180});
                    p.steps.push_back({Step::kArc, r, start + 180, 180});
                    break;
                }
                case 1: p.steps.push_back({Step::kArc, 0, real(-400, 400), real(-400, 400)}); break;
                case 2: p.steps.push_back({Step::kSystem, double(uniform(0, 1))}); break;
                case 3: case 4: p.steps.push_back({Step::kLine, 0, 0}); break;
                case 5: p.steps.push_back({Step::kLine, double(uniform(-1, 1)), double(uniform(-1, 1))}); break;
                default: p.steps.push_back({Step::kLine, real(-1.5, 1.5), real(-1.5, 1.5)}); break;
            }
        }
        return p;
    }

    // Each program drawn both ways until the first that differs.
    template <typename Generate>
    void compare(int rounds, Generate generate) {
        for (int round = 0; round < rounds; ++round) {
            const Program p = generate();
            play(p, recorded_, false);
            play(p, bracketed_, true);
            std::ostringstream what;
            what << "round " << round << ": " << (p.screen ? "screen" : "cartesian") << " density " << p.density << " from "
                 << p.moveX << "," << p.moveY;
            for (const Step &s : p.steps) what << " [" << s.kind << " " << s.a << " " << s.b << " " << s.c << " " << s.d << "]";
            if (!same(what.str())) break;
        }
        SetCoordinateSystem("cartesian");
        SetEraseMode(false);
    }

    // The program on the buffer given, in the buffer's place; bracketed: every line and arc takes
    // the drawing bracket, as if the outline were not open.
    void play(const Program &p, std::unique_ptr<vantry::seam::Surface> &buffer, bool bracketed) {
        {
            std::lock_guard hold(*vantry::seam::osLock);
            std::swap(vantry::seam::osWindow, buffer);
        }
        bool screen = p.screen;
        // Pixels from the top left, in the system in force.
        auto along = [&](double pixels) { return screen ? pixels : pixels / GetXResolution(); };
        auto up = [&](double pixels) { return screen ? pixels : -pixels / GetYResolution(); };
        auto at = [&](double h, double v) { MovePen(along(h), screen ? v : GetWindowHeight() - v / GetYResolution()); };
        SetCoordinateSystem(screen ? "screen" : "cartesian");
        SetPenColor(p.color);
        SetEraseMode(p.erase);
        at(p.x, p.y);
        if (p.lineBefore) DrawLine(along(p.moveX - p.x), up(p.moveY - p.y));
        at(p.moveX, p.moveY);
        StartFilledRegion(p.density);
        if (bracketed) vantry::seam::outlineOpen = false;
        for (const Step &s : p.steps) {
            switch (s.kind) {
                case Step::kSystem:
                    screen = s.a != 0;
                    SetCoordinateSystem(screen ? "screen" : "cartesian");
                    break;
                case Step::kLine: DrawLine(along(s.a), up(s.b)); break;
                case Step::kArc: DrawArc(along(s.a), s.b, s.c); break;
                case Step::kEllipse: DrawEllipticalArc(along(s.a), std::fabs(up(s.b)), s.c, s.d); break;
            }
        }
        EndFilledRegion();
        {
            std::lock_guard hold(*vantry::seam::osLock);
            std::swap(vantry::seam::osWindow, buffer);
        }
    }

    bool same(const std::string &what) {
        std::vector<std::uint32_t> a(std::size_t(width_) * height_), b(a.size());
        recorded_->copyPixels(a.data());
        bracketed_->copyPixels(b.data());
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (a[i] != b[i]) {
                ADD_FAILURE() << what << ": pixel " << i % width_ << "," << i / width_ << " is " << std::hex << a[i]
                              << " recorded without the bracket, " << b[i] << " with it";
                return false;
            }
        }
        return true;
    }
};

TEST_F(LibraryRegions, OutlinesRecordedWithoutTheBracketFillAsBracketedOnes) {
    compare(3000, [this] { return randomProgram(); });
}

// A line that goes on from the last one's end pixel neither moves the pen nor, within that pixel,
// adds to the outline: the same pixels as a move and a line every time.
TEST_F(LibraryRegions, FineOutlinesRecordedWithoutTheBracketFillAsBracketedOnes) {
    compare(3000, [this] { return fineProgram(); });
}

}  // namespace
