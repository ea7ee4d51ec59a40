// SPDX-License-Identifier: Zlib
// The pen width and smoothing, with no window system, as in the terminal host: the calls and
// their errors, the saved state, and pixel tests of wide and smooth lines, arcs, fills and text
// against the shapes' own definition and against QPainter drawing the same on a QImage.
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <numbers>
#include <string>
#include <vector>
#include <vantry.h>

#include "tests/support/error_of.h"
#include "tests/support/graphics_fixture.h"

// Linked with the library's hosts, which run a student program; these tests never start it.
int Main() { return 0; }

namespace {

using namespace graphics_fixture;

// The buffer's pixels, row by row.
struct Picture {
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int h, int v) const { return pixels[std::size_t(v) * kWidth + std::size_t(h)]; }
    // How dark a pixel is, 0 (white) to 255 (black), from its green channel: the tests draw in black.
    int ink(int h, int v) const { return 255 - int((at(h, v) >> 8) & 0xFF); }
    long totalInk() const {
        long sum = 0;
        for (int v = 0; v < kHeight; ++v)
            for (int h = 0; h < kWidth; ++h) sum += ink(h, v);
        return sum;
    }
    bool operator==(const Picture &) const = default;
};

Picture Buffer() {
    Picture picture{std::vector<std::uint32_t>(std::size_t(kWidth) * kHeight)};
    osWindow->copyPixels(picture.pixels.data());
    return picture;
}

Picture FromImage(const QImage &image) {
    Picture picture{std::vector<std::uint32_t>(std::size_t(kWidth) * kHeight)};
    for (int v = 0; v < kHeight; ++v)
        for (int h = 0; h < kWidth; ++h) picture.pixels[std::size_t(v) * kWidth + std::size_t(h)] = image.pixel(h, v);
    return picture;
}

double DistanceToSegment(double x, double y, double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1, dy = y2 - y1, length2 = dx * dx + dy * dy;
    const double t = length2 > 0 ? std::clamp(((x - x1) * dx + (y - y1) * dy) / length2, 0.0, 1.0) : 0;
    return std::hypot(x - x1 - t * dx, y - y1 - t * dy);
}

class Pen : public GraphicsTest {
protected:
    static void SetUpTestSuite() {
        GraphicsTest::SetUpTestSuite();
        firstWidth = GetPenWidth();
        firstSmoothing = GetSmoothing();
        SetCoordinateSystem("screen");
    }
    static inline int firstWidth = 0;
    static inline bool firstSmoothing = true;
    void TearDown() override {
        regionState = RegionState(kNoRegion);
        while (stateStack) RestoreGraphicsState();
        SetPenWidth(1);
        SetSmoothing(false);
    }
};

// --- The calls -------------------------------------------------------------------------------

TEST_F(Pen, WidthAndSmoothingStartAtOneAndOffAndTakeWhatIsSet) {
    EXPECT_EQ(firstWidth, 1);
    EXPECT_FALSE(firstSmoothing);
    SetPenWidth(7);
    SetSmoothing(true);
    EXPECT_EQ(GetPenWidth(), 7);
    EXPECT_TRUE(GetSmoothing());
    // InitGraphics again clears the window and keeps the pen, its width and smoothing too.
    InitGraphics();
    EXPECT_EQ(GetPenWidth(), 7);
    EXPECT_TRUE(GetSmoothing());
    SetPenWidth(INT32_MAX);
    EXPECT_EQ(GetPenWidth(), INT32_MAX);
}

// A pen wider than the window paints all of it, smooth or not, from a line anywhere near it.
TEST_F(Pen, APenWiderThanTheWindowCoversIt) {
    for (bool smooth : {false, true}) {
        const struct {
            int width;
            double x;
        } cases[] = {{2000, -300}, {INT32_MAX, -30000}};
        for (auto [width, x] : cases) {
            SetUp();
            SetSmoothing(smooth);
            SetPenWidth(width);
            MovePen(x, 100);
            DrawLine(1, 0);
            const Picture drawn = Buffer();
            EXPECT_EQ(std::count(drawn.pixels.begin(), drawn.pixels.end(), 0xFF000000u), kWidth * kHeight)
                << "smooth " << smooth << " width " << width;
        }
    }
}

TEST_F(Pen, AWidthBelowOneIsAnErrorAndKeepsTheWidth) {
    SetPenWidth(4);
    for (int width : {0, -1, -1000, INT32_MIN}) {
        EXPECT_EQ(ErrorOf([&] { SetPenWidth(width); }), "SetPenWidth: width must be at least 1") << width;
        EXPECT_EQ(GetPenWidth(), 4) << width;
    }
}

TEST_F(Pen, SavedStatesKeepTheWidthAndSmoothing) {
    SetPenWidth(3);
    SetSmoothing(true);
    SaveGraphicsState();
    SetPenWidth(9);
    SetSmoothing(false);
    SaveGraphicsState();
    SetPenWidth(1);
    SetSmoothing(true);
    RestoreGraphicsState();
    EXPECT_EQ(GetPenWidth(), 9);
    EXPECT_FALSE(GetSmoothing());
    RestoreGraphicsState();
    EXPECT_EQ(GetPenWidth(), 3);
    EXPECT_TRUE(GetSmoothing());
    // And what is drawn after the restore is drawn with them.
    MovePen(100, 100);
    DrawLine(40, 0);
    int touched = 0;
    const Picture drawn = Buffer();
    for (int v = 95; v <= 105; ++v) touched += drawn.ink(120, v) > 0;
    EXPECT_EQ(touched, 3);
}

// --- Width 1 and smoothing off ----------------------------------------------------------------

// A picture of lines, arcs, a rectangle, a circle and a filled region.
void DrawSampler() {
    MovePen(10, 10);
    DrawLine(100, 37);
    DrawLine(-20, 90);
    MovePen(300, 40);
    DrawArc(30, 0, 135);
    DrawEllipticalArc(40, 15, 200, -250);
    MovePen(50, 200);
    DrawRectangle(60, -40);
    MovePen(400, 200);
    DrawCircle(35);
    MovePen(200, 250);
    StartFilledRegion(0.5);
    DrawLine(80, -60);
    DrawArc(20, 90, 180);
    DrawLine(-60, 60);
    EndFilledRegion();
    MovePen(220, 150);
    DrawTextString("Width 1");
}

TEST_F(Pen, WidthOneAndSmoothingOffDrawTheVeryPixelsOfAPenNeverChanged) {
    DrawSampler();
    const Picture first = Buffer();
    SetUp();
    SetPenWidth(6);
    SetSmoothing(true);
    MovePen(5, 5);
    DrawLine(30, 30);
    DrawTextString("smooth");
    SetPenWidth(1);
    SetSmoothing(false);
    {
        DrawingBracket bracket;
        bracket.surface()->erase(bracket.surface()->bounds());
    }
    DrawSampler();
    EXPECT_TRUE(Buffer() == first);
}

// --- Wide lines ------------------------------------------------------------------------------

// Every pixel whose centre lies within half the width of the segment, and no other: the round-
// ended line by its definition, worked out pixel by pixel. An even width has no middle pixel and
// runs half a pixel up and left of the pixel centres (a level line of width 2 covers its own row
// and the one above).
TEST_F(Pen, AWideLineIsThePixelsWithinHalfItsWidthOfTheSegment) {
    const struct {
        int width;
        double x, y, dx, dy;
    } cases[] = {
        {5, 40, 40, 60, 0},     // Level.
        {5, 40, 40, 0, 60},     // Upright.
        {3, 30, 30, 50, 21},    // Shallow.
        {7, 200, 30, -13, 80},  // Steep, backward.
        {2, 100, 100, 40, 0},   // Even widths.
        {4, 100, 100, 31, 31},
        {6, 300, 200, 0, 0},    // A dot: a disc.
        {9, 250, 100, 1, 0},
        {5, -3, 10, 30, 0},     // Off the left edge, and off the bottom right corner.
        {11, 490, 280, 40, 20},
    };
    for (const auto &c : cases) {
        SetUp();
        SetPenWidth(c.width);
        MovePen(c.x, c.y);
        DrawLine(c.dx, c.dy);
        const Picture drawn = Buffer();
        const double shift = c.width % 2 == 0 ? 0.5 : 0, r = c.width / 2.0;
        const double x1 = c.x - shift, y1 = c.y - shift, x2 = c.x + c.dx - shift, y2 = c.y + c.dy - shift;
        int wrong = 0, painted = 0;
        for (int v = 0; v < kHeight; ++v) {
            for (int h = 0; h < kWidth; ++h) {
                const bool inside = DistanceToSegment(h, v, x1, y1, x2, y2) <= r + 1e-9;
                const bool black = drawn.at(h, v) == 0xFF000000u;
                painted += black;
                wrong += inside != black || (!black && drawn.at(h, v) != 0xFFFFFFFFu);
            }
        }
        EXPECT_EQ(wrong, 0) << "width " << c.width << " from " << c.x << "," << c.y << " by " << c.dx << "," << c.dy;
        EXPECT_GT(painted, 0);
    }
}

// The difference between two pictures of the same shape: how many pixels differ, by how much at
// most, and how far the two inks' sums are apart (a fraction of the larger).
struct Difference {
    int pixels = 0, largest = 0;
    double ink = 0;
};

Difference Compare(const Picture &ours, const Picture &theirs) {
    Difference d;
    for (int v = 0; v < kHeight; ++v) {
        for (int h = 0; h < kWidth; ++h) {
            const int by = std::abs(ours.ink(h, v) - theirs.ink(h, v));
            d.pixels += by > 0;
            d.largest = std::max(d.largest, by);
        }
    }
    const long a = ours.totalInk(), b = theirs.totalInk();
    d.ink = double(std::abs(a - b)) / double(std::max({a, b, 1L}));
    return d;
}

// A shape drawn by the library, and the same path for QPainter; its length when it is simply
// worked out (0 otherwise), and whether it is closed.
struct Shape {
    const char *what;
    std::function<void()> ours;
    std::function<void(QPainterPath &)> theirs;
    double length;
    bool closed;
};

std::vector<Shape> Shapes() {
    const double pi = std::numbers::pi;
    return {
        {"line", [] { MovePen(40, 50); DrawLine(120, 47); },
         [](QPainterPath &p) { p.moveTo(40, 50); p.lineTo(160, 97); }, std::hypot(120, 47), false},
        {"steep line", [] { MovePen(300, 20); DrawLine(-25, 200); },
         [](QPainterPath &p) { p.moveTo(300, 20); p.lineTo(275, 220); }, std::hypot(25, 200), false},
        {"level line", [] { MovePen(20, 250); DrawLine(200, 0); },
         [](QPainterPath &p) { p.moveTo(20, 250); p.lineTo(220, 250); }, 200, false},
        // An arc's rectangle spans its diameters from pixel centre to pixel centre.
        {"quarter arc", [] { MovePen(450, 100); DrawArc(40, 0, 90); },
         [](QPainterPath &p) { p.arcMoveTo(QRectF(370, 60, 80, 80), 0); p.arcTo(QRectF(370, 60, 80, 80), 0, 90); }, 2 * pi * 40 / 4, false},
        {"circle", [] { MovePen(400, 200); DrawCircle(50); },
         [](QPainterPath &p) { p.addEllipse(QRectF(350, 150, 100, 100)); }, 2 * pi * 50, true},
        {"ellipse arc", [] { MovePen(260, 150); DrawEllipticalArc(60, 30, 0, -200); },
         [](QPainterPath &p) { p.arcMoveTo(QRectF(140, 120, 120, 60), 0); p.arcTo(QRectF(140, 120, 120, 60), 0, -200); }, 0, false},
    };
}

// QPainter's drawing of a path: its outline with a round-capped, round-joined pen of that width,
// filled on a white image (for width 1 too, where its pen would draw the thinner cosmetic line),
// translated half a pixel so that its pixel centres are the library's (the library's pixel
// (h, v) is the painter's square from (h, v) to (h + 1, v + 1)).
Picture Painted(int width, bool smooth, const std::function<void(QPainterPath &)> &build) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, smooth);
    painter.translate(0.5, 0.5);
    QPainterPath path;
    build(path);
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    painter.fillPath(stroker.createStroke(path), Qt::black);
    painter.end();
    return FromImage(image);
}

// Aliased, the painter's wide stroke is a polygon of its own making (its round caps and the
// ellipse are flattened into short chords): a pixel whose centre lies within a fraction of a
// pixel of the edge may fall on either side. Allowed: pixels that differ only at the edge, and
// 8% of the ink at most (a thin ring's edge pixels are a large share of its ink: up to 6% seen at
// width 3, about 1% at width 8).
TEST_F(Pen, AWideLineOrArcIsQPaintersRoundCappedStrokeUpToItsEdgePixels) {
    for (int width : {3, 5, 8}) {
        for (const Shape &shape : Shapes()) {
            SetUp();
            SetPenWidth(width);
            shape.ours();
            const Picture ours = Buffer(), theirs = Painted(width, false, shape.theirs);
            const Difference d = Compare(ours, theirs);
            EXPECT_LE(d.ink, 0.08) << shape.what << " width " << width;
            // Each differing pixel has a neighbour that both pictures agree is painted, and one that
            // both agree is not: it is on the edge, not a hole or a stray.
            for (int v = 1; v < kHeight - 1; ++v) {
                for (int h = 1; h < kWidth - 1; ++h) {
                    if (ours.ink(h, v) == theirs.ink(h, v)) continue;
                    bool paintedBeside = false, clearBeside = false;
                    for (int dv = -1; dv <= 1; ++dv) {
                        for (int dh = -1; dh <= 1; ++dh) {
                            const int a = ours.ink(h + dh, v + dv), b = theirs.ink(h + dh, v + dv);
                            paintedBeside |= a > 0 && b > 0;
                            clearBeside |= a == 0 && b == 0;
                        }
                    }
                    EXPECT_TRUE(paintedBeside && clearBeside) << shape.what << " width " << width << " at " << h << "," << v;
                }
            }
        }
    }
}

// --- Smoothing -------------------------------------------------------------------------------

// The library blends each pixel by its centre's distance from the path (a pixel at distance d
// from a pen of half width r is covered by r + 0.5 - d, clamped), where the painter measures the
// area it covers: the two differ by a fraction of a pixel at the edge pixels, up to 70 of 255
// seen (at the inner side of tight curves); allowed, 80. In sum the library's ink is the stroke's
// area (width x length, plus the round ends) within 1%, where the painter's curves come out up to
// 4% light (its flattened curves): allowed against the painter, 5%.
TEST_F(Pen, SmoothLinesAndArcsAreQPaintersAntialiasedStrokeWithinAFractionOfAPixel) {
    for (int width : {1, 2, 5}) {
        for (const Shape &shape : Shapes()) {
            SetUp();
            SetPenWidth(width);
            SetSmoothing(true);
            shape.ours();
            const Picture ours = Buffer(), theirs = Painted(width, true, shape.theirs);
            const Difference d = Compare(ours, theirs);
            if (shape.length > 0) {
                const double r = width / 2.0, exact = 255 * (width * shape.length + (shape.closed ? 0 : std::numbers::pi * r * r));
                EXPECT_NEAR(double(ours.totalInk()) / exact, 1, 0.01) << shape.what << " width " << width;
            }
            EXPECT_LE(d.largest, 80) << shape.what << " width " << width;
            EXPECT_LE(d.ink, 0.05) << shape.what << " width " << width;
        }
    }
}

// A smooth circle is one path: where its chords meet, each pixel is blended once, by its distance
// from the nearer chord, which is within a twentieth of a pixel of the circle: every pixel's ink
// is the coverage of its distance from the circle (a pixel blended twice, once for each chord,
// would come out darker), to the chords' twentieth of a pixel (13 of 255) and rounding; and the
// ring is unbroken.
TEST_F(Pen, ASmoothArcBlendsEachPixelOnce) {
    SetSmoothing(true);
    SetPenWidth(3);
    MovePen(300, 150);
    DrawCircle(60);
    const Picture drawn = Buffer();
    for (int degrees = 0; degrees < 360; ++degrees) {
        const double t = degrees * std::numbers::pi / 180;
        const int h = int(std::lround(300 + 60 * std::cos(t))), v = int(std::lround(150 - 60 * std::sin(t)));
        EXPECT_EQ(drawn.ink(h, v), 255) << degrees;
    }
    for (int v = 80; v <= 220; ++v) {
        for (int h = 230; h <= 370; ++h) {
            const double d = std::fabs(std::hypot(h - 300, v - 150) - 60);
            const int expected = d <= 1 ? 255 : d >= 2 ? 0 : int(std::lround((2 - d) * 255));
            EXPECT_NEAR(drawn.ink(h, v), expected, 14) << h << "," << v;
        }
    }
}

TEST_F(Pen, EraseModeClearsAlongAWideOrSmoothLine) {
    {
        DrawingBracket bracket;
        bracket.surface()->setForeColor(0, 0, 0);
    }
    StartFilledRegion(1);
    MovePen(50, 50);
    DrawRectangle(200, 100);
    EndFilledRegion();
    SetEraseMode(true);
    SetPenWidth(5);
    MovePen(60, 100);
    DrawLine(180, 0);
    SetSmoothing(true);
    MovePen(60, 130);
    DrawLine(180, 0);
    const Picture drawn = Buffer();
    for (int v = 98; v <= 102; ++v) EXPECT_EQ(drawn.at(150, v), 0xFFFFFFFFu) << v;
    EXPECT_EQ(drawn.at(150, 97), 0xFF000000u);
    EXPECT_EQ(drawn.at(150, 103), 0xFF000000u);
    EXPECT_EQ(drawn.at(150, 130), 0xFFFFFFFFu);
    EXPECT_EQ(drawn.at(150, 127), 0xFF000000u);
}

// --- Fills and text -----------------------------------------------------------------------------

// A filled region's outline is not stroked: its pixels do not depend on the pen width.
TEST_F(Pen, AFilledRegionIsTheSameWhateverThePenWidth) {
    auto region = [] {
        MovePen(100, 200);
        StartFilledRegion(0.75);
        DrawLine(150, -120);
        DrawLine(60, 100);
        DrawArc(30, 0, 180);
        EndFilledRegion();
        MovePen(400, 100);
        StartFilledRegion(1);
        DrawCircle(40);
        EndFilledRegion();
    };
    region();
    const Picture narrow = Buffer();
    for (bool smooth : {false, true}) {
        SetUp();
        SetSmoothing(smooth);
        region();
        const Picture thin = Buffer();
        SetUp();
        SetSmoothing(smooth);
        SetPenWidth(9);
        region();
        EXPECT_TRUE(Buffer() == thin) << "smooth " << smooth;
        if (!smooth) {
            EXPECT_TRUE(thin == narrow);
        }
    }
}

// A smooth fill paints the aliased fill's pixels wherever a pixel is wholly inside or wholly
// outside, and blends the edge pixels between: against the painter's own antialiased fill of
// the same polygon (pixel-corner coordinates, as the outline is kept), the same to rounding.
TEST_F(Pen, ASmoothFillIsTheAliasedFillWithBlendedEdges) {
    auto triangle = [] {
        MovePen(60, 240);
        StartFilledRegion(1);
        DrawLine(170, -200);
        DrawLine(83, 181);
        DrawLine(-253, 19);
        EndFilledRegion();
    };
    triangle();
    const Picture aliased = Buffer();
    SetUp();
    SetSmoothing(true);
    triangle();
    const Picture smooth = Buffer();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawPolygon(QPolygonF({QPointF(60, 240), QPointF(230, 40), QPointF(313, 221)}));
    }
    const Picture theirs = FromImage(image);
    int blended = 0;
    for (int v = 0; v < kHeight; ++v) {
        for (int h = 0; h < kWidth; ++h) {
            const int ink = smooth.ink(h, v);
            if (ink != 0 && ink != 255) {
                ++blended;
                // Only edge pixels are blended: the aliased fill has a neighbour on each side.
                bool in = false, out = false;
                for (int dv = -1; dv <= 1; ++dv)
                    for (int dh = -1; dh <= 1; ++dh) (aliased.ink(h + dh, v + dv) ? in : out) = true;
                EXPECT_TRUE(in && out) << h << "," << v;
            } else {
                EXPECT_EQ(ink, aliased.ink(h, v)) << h << "," << v;
            }
            EXPECT_NEAR(ink, theirs.ink(h, v), 2) << h << "," << v;
        }
    }
    EXPECT_GT(blended, 400);
}

// Smooth text is grey-blended, never in colour fringes, so that both hosts draw the same glyphs;
// off, it is two-colour as before. The pen moves on by the same advance either way.
TEST_F(Pen, SmoothTextIsBlendedInGreyAndAdvancesAsBefore) {
    SetPointSize(24);
    auto colours = [] {
        const Picture drawn = Buffer();
        int greys = 0, others = 0;
        for (std::uint32_t pixel : drawn.pixels) {
            if (pixel == 0xFFFFFFFFu || pixel == 0xFF000000u) continue;
            const unsigned r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
            (r == g && g == b ? greys : others) += 1;
        }
        return std::pair(greys, others);
    };
    MovePen(20, 100);
    DrawTextString("Smooth text, 24 px");
    const double plainEnd = GetCurrentX();
    EXPECT_EQ(colours(), std::pair(0, 0));
    SetUp();
    SetSmoothing(true);
    MovePen(20, 100);
    DrawTextString("Smooth text, 24 px");
    EXPECT_EQ(GetCurrentX(), plainEnd);
    const auto [greys, others] = colours();
    EXPECT_GT(greys, 50);
    EXPECT_EQ(others, 0);
    SetPointSize(10);
}

}  // namespace
