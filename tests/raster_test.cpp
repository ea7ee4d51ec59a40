// SPDX-License-Identifier: Zlib
// The raster routines called directly, with no toolkit and no display: every build of the long
// runs (span_kernels.h) against a plain loop, on this processor's builds and skipping the ones
// it cannot run; pattern rows over every run of a row; the integer outline fill against the
// pass in doubles on random outlines; and the line's own rules. CTest runs the program once as
// it starts and once with VANTRY_RASTER=portable, so that the fills go through each build.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/raster/lines.h"
#include "graphics/raster/outline_fill.h"
#include "graphics/raster/span_kernels.h"
#include "graphics/raster/spans.h"

namespace vantry::gfx::raster {
// A build by its name in the tests' messages.
void PrintTo(const SpanKernels *kernels, std::ostream *out) {
    *out << kernels->name;
}
}  // namespace vantry::gfx::raster

namespace {

using namespace vantry::gfx::raster;

constexpr std::uint32_t kWhite = 0xFFFFFFFFu, kInk = 0xFF123456u, kGuard = 0xDEADBEEFu;

// A row with guard pixels on both sides and room for every alignment of a 32-byte store.
struct GuardedRow {
    static constexpr std::size_t kGuards = 16;
    std::vector<std::uint32_t> pixels;
    explicit GuardedRow(std::size_t width) : pixels(width + 2 * kGuards, kGuard) {}
    std::uint32_t *at(std::size_t h) { return pixels.data() + kGuards + h; }
};

// --- The long runs, every build ---------------------------------------------------------------------

class SpanBuild : public ::testing::TestWithParam<const SpanKernels *> {
protected:
    void SetUp() override {
        if (!RunsHere(*GetParam())) GTEST_SKIP() << "this processor cannot run the " << GetParam()->name << " build";
    }
    const SpanKernels &kernels() const { return *GetParam(); }
};

// Each length above 16 from each of 16 starting pixels (every place within a 64-byte line), and
// runs of several megabytes, which x86 fills with its string store: the run's pixels and not one
// beyond either end.
TEST_P(SpanBuild, SolidRunsPaintTheirPixelsAndNoOthers) {
    for (std::size_t start = 0; start < 16; start += 5) {
        for (const std::size_t count : {(std::size_t(1) << 18) - 1, std::size_t(1) << 18, (std::size_t(3) << 19) + 7}) {
            GuardedRow row(start + count + 16);
            std::vector<std::uint32_t> expected = row.pixels;
            std::fill_n(expected.begin() + std::ptrdiff_t(GuardedRow::kGuards + start), count, kInk);
            kernels().fillSolid(row.at(start), count, kInk);
            ASSERT_EQ(row.pixels, expected) << "from " << start << ", " << count << " pixels";
        }
    }
    for (std::size_t start = 0; start < 16; ++start) {
        for (std::size_t count = 17; count <= 200; ++count) {
            GuardedRow row(start + count + 16);
            std::vector<std::uint32_t> expected = row.pixels;
            for (std::size_t i = 0; i < count; ++i) expected[GuardedRow::kGuards + start + i] = kInk;
            kernels().fillSolid(row.at(start), count, kInk);
            ASSERT_EQ(row.pixels, expected) << "from " << start << ", " << count << " pixels";
        }
    }
}

TEST_P(SpanBuild, TiledRunsRepeatTheTileFromTheirFirstPixel) {
    const std::uint32_t tile[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    for (std::size_t start = 0; start < 16; ++start) {
        for (std::size_t count = 0; count <= 100; ++count) {
            GuardedRow row(start + count + 16);
            std::vector<std::uint32_t> expected = row.pixels;
            for (std::size_t i = 0; i < count; ++i) expected[GuardedRow::kGuards + start + i] = tile[i % 8];
            kernels().fillTiled(row.at(start), count, tile);
            ASSERT_EQ(row.pixels, expected) << "from " << start << ", " << count << " pixels";
        }
    }
}

// A pattern row over every run of a 64-pixel row, short runs and long, solid and patterned:
// pixel h takes bit 7 - (h mod 8), whatever column the run starts at.
TEST_P(SpanBuild, PatternRowsPaintEveryRunOfARow) {
    constexpr int kWidth = 64;
    for (const std::uint8_t bits : {0x00, 0xFF, 0x55, 0x81, 0x01, 0xFE}) {
        const RowPattern pattern(bits, kInk, kWhite, kernels());
        for (int first = 0; first < kWidth; ++first) {
            for (int last = first - 1; last < kWidth; ++last) {
                GuardedRow row(kWidth);
                std::vector<std::uint32_t> expected = row.pixels;
                for (int h = first; h <= last; ++h) {
                    expected[GuardedRow::kGuards + std::size_t(h)] = (bits >> (7 - (h & 7))) & 1 ? kInk : kWhite;
                }
                pattern.fill(row.at(0), first, last);
                ASSERT_EQ(row.pixels, expected) << "bits " << int(bits) << ", columns " << first << ".." << last;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryBuild, SpanBuild, ::testing::ValuesIn(SpanVariants().begin(), SpanVariants().end()),
                         [](const ::testing::TestParamInfo<const SpanKernels *> &info) { return std::string(info.param->name); });

// The fills use the widest build the processor runs, or the portable one when told.
TEST(SpanChoice, FollowsTheProcessorAndTheSetting) {
    const char *setting = std::getenv("VANTRY_RASTER");
    const SpanKernels *widest = &kPortableSpans;
    for (const SpanKernels *kernels : SpanVariants()) {
        if (RunsHere(*kernels)) widest = kernels;
    }
    const SpanKernels *expected = setting && std::string_view(setting) == "portable" ? &kPortableSpans : widest;
    EXPECT_EQ(&ActiveSpans(), expected) << "the fills use " << ActiveSpans().name;
    EXPECT_TRUE(RunsHere(kPortableSpans));
    std::cout << "the fills use the " << ActiveSpans().name << " build\n";
}

// --- The outline fill ---------------------------------------------------------------------------------

constexpr int kWidth = 97, kHeight = 61;  // Odd sizes: rows that start anywhere in a 32-byte store.

constexpr std::uint8_t kPatterns[][8] = {
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA},
    {0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22}, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
};

struct Buffer {
    std::vector<std::uint32_t> pixels;
    explicit Buffer(int width = kWidth, int height = kHeight) : pixels(std::size_t(width) * std::size_t(height), kGuard), view{nullptr, width, height} {
        view.rows = pixels.data();
    }
    Pixels view;
};

// Both passes on the same outline; the first differing pixel is reported.
::testing::AssertionResult SameAsInDoubles(OutlineFill &fill, const Outline &outline, const std::uint8_t pattern[8]) {
    Buffer integer, doubles;
    if (!fill.fill(outline, integer.view, pattern, kInk, kWhite)) return ::testing::AssertionFailure() << "refused the outline";
    FillOutlineInDoubles(outline, doubles.view, pattern, kInk, kWhite);
    for (std::size_t i = 0; i < integer.pixels.size(); ++i) {
        if (integer.pixels[i] != doubles.pixels[i]) {
            return ::testing::AssertionFailure() << "pixel " << i % kWidth << "," << i / kWidth << " is " << std::hex
                                                 << integer.pixels[i] << " in integers, " << doubles.pixels[i] << " in doubles";
        }
    }
    return ::testing::AssertionSuccess();
}

void AddContour(Outline &outline, const std::vector<Point> &corners) {
    outline.starts.push_back(outline.points.size());
    outline.points.insert(outline.points.end(), corners.begin(), corners.end());
}

// Random outlines of each kind the fill treats its own way, many reaching past the buffer's sides:
// triangles and convex polygons (two edges a row), many-cornered stars (edges counted by row,
// some crossing each other all over, some spiked and never crossing),
// several contours (holes and overlaps), and ovals among them.
TEST(OutlineFill, PaintsWhatThePassInDoublesPaints) {
    std::mt19937 random(1207);
    auto uniform = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    auto corner = [&] { return Point{uniform(-30, kWidth + 30), uniform(-30, kHeight + 30)}; };
    OutlineFill fill;  // One for every case: its buffers carry over from fill to fill.
    for (int round = 0; round < 400; ++round) {
        Outline outline;
        const int kind = round % 6;
        std::string what;
        if (kind == 0) {
            what = "triangle";
            AddContour(outline, {corner(), corner(), corner()});
        } else if (kind == 1) {
            what = "convex polygon";
            const int cx = uniform(0, kWidth), cy = uniform(0, kHeight), r = uniform(2, 50), n = uniform(4, 40);
            std::vector<Point> corners;
            for (int k = 0; k < n; ++k) {
                const double t = 6.283185307179586 * k / n;
                corners.push_back({cx + int(std::lround(r * std::cos(t))), cy + int(std::lround(r * std::sin(t) * 0.7))});
            }
            AddContour(outline, corners);
        } else if (kind == 2) {
            what = "star";
            const int n = round % 4 == 2 ? uniform(100, 300) : uniform(9, 60);  // Edges that cross everywhere.
            std::vector<Point> corners;
            for (int k = 0; k < n; ++k) corners.push_back(corner());
            AddContour(outline, corners);
        } else if (kind == 3 && round % 12 == 3) {
            // Hundreds of thin spikes: rows crossed by more edges than a row's own sort takes,
            // whose order is kept from row to row, some of them past the buffer's sides.
            what = "spiked star";
            const int cx = uniform(0, kWidth), cy = uniform(0, kHeight), r = uniform(20, 90), n = 2 * uniform(50, 400);
            std::vector<Point> corners;
            for (int k = 0; k < n; ++k) {
                const double t = 6.283185307179586 * k / n, reach = k % 2 ? r / 4.0 : r;
                corners.push_back({cx + int(std::lround(reach * std::cos(t))), cy + int(std::lround(reach * std::sin(t)))});
            }
            AddContour(outline, corners);
        } else if (kind == 3) {
            what = "contours";
            for (int c = uniform(2, 4); c > 0; --c) AddContour(outline, {corner(), corner(), corner(), corner()});
        } else {
            what = "ovals and a polygon";
            for (int c = uniform(1, 3); c > 0; --c) {
                outline.ovals.push_back({uniform(-10, kWidth + 10) + 0.5 * uniform(0, 1), uniform(-10, kHeight + 10) + 0.5 * uniform(0, 1),
                                         0.5 * uniform(1, 80), 0.5 * uniform(1, 60)});
            }
            AddContour(outline, {corner(), corner(), corner()});
        }
        const std::uint8_t *pattern = kPatterns[std::size_t(round) % std::size(kPatterns)];
        ASSERT_TRUE(SameAsInDoubles(fill, outline, pattern)) << what << ", round " << round;
    }
}

// Upright rectangles, which a solid fill paints as whole bands of the buffer when they reach past
// both sides: exactly the window, beyond it, short of a side, above and below it, with a second
// contour starting partway down, in every pattern, and in patterns solid on some rows only.
TEST(OutlineFill, UprightRectanglesPaintWhatThePassInDoublesPaints) {
    const std::vector<std::vector<Point>> rectangles[] = {
        {{{0, 0}, {kWidth, 0}, {kWidth, kHeight}, {0, kHeight}}},
        {{{-9, -3}, {kWidth + 5, -3}, {kWidth + 5, kHeight + 8}, {-9, kHeight + 8}}},
        {{{1, 4}, {kWidth, 4}, {kWidth, 30}, {1, 30}}},
        {{{0, 4}, {kWidth - 1, 4}, {kWidth - 1, 30}, {0, 30}}},
        {{{0, -20}, {kWidth, -20}, {kWidth, 7}, {0, 7}}},
        {{{0, 50}, {kWidth, 50}, {kWidth, kHeight + 40}, {0, kHeight + 40}}},
        {{{0, 0}, {kWidth, 0}, {kWidth, kHeight}, {0, kHeight}}, {{20, 17}, {60, 17}, {40, 40}}},
    };
    constexpr std::uint8_t kPartlySolid[8] = {0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    OutlineFill fill;
    for (std::size_t c = 0; c < std::size(rectangles); ++c) {
        Outline outline;
        for (const std::vector<Point> &contour : rectangles[c]) AddContour(outline, contour);
        for (const std::uint8_t *pattern : {kPatterns[0], kPatterns[1], kPatterns[2], kPatterns[3], kPartlySolid}) {
            EXPECT_TRUE(SameAsInDoubles(fill, outline, pattern)) << "rectangle " << c << ", pattern " << int(pattern[0]) << "," << int(pattern[2]);
        }
    }
}

// Corners at the edge of the exact range are filled; one beyond it on any side is refused,
// with nothing painted, and left to the pass in doubles.
TEST(OutlineFill, RefusesCornersBeyondItsRangeAndPaintsNothing) {
    OutlineFill fill;
    constexpr int kFar = kMaxFillCoordinate;
    const Point inRange[] = {{-kFar, 5}, {kFar, 20}, {40, kFar}};
    Outline near;
    AddContour(near, {inRange[0], inRange[1], inRange[2]});
    EXPECT_TRUE(SameAsInDoubles(fill, near, kPatterns[1]));
    for (const Point beyond : {Point{-kFar - 1, 5}, Point{kFar + 1, 5}, Point{5, -kFar - 1}, Point{5, kFar + 1}}) {
        Outline outline;
        AddContour(outline, {{10, 10}, {60, 12}, beyond});
        Buffer buffer;
        EXPECT_FALSE(fill.fill(outline, buffer.view, kPatterns[0], kInk, kWhite)) << beyond.h << "," << beyond.v;
        EXPECT_EQ(buffer.pixels, Buffer().pixels) << beyond.h << "," << beyond.v;
    }
}

// Outlines that enclose no pixel centre paint nothing: flat ones, ones off the buffer, a point.
TEST(OutlineFill, OutlinesAroundNoCentrePaintNothing) {
    OutlineFill fill;
    const std::vector<Point> cases[] = {
        {{5, 10}, {80, 10}},                  // Flat: no edge crosses a row.
        {{5, 10}, {80, 10}, {40, 10}},        // Flat, closed.
        {{20, 20}, {20, 20}, {20, 20}},       // A point.
        {{-20, -5}, {-2, -5}, {-10, -1}},     // Above and left of the buffer.
        {{10, kHeight}, {50, kHeight + 9}, {30, kHeight + 3}},  // Below it.
        {{10, 10}, {10, 30}, {10, 20}},       // A line down: no width.
    };
    for (const std::vector<Point> &corners : cases) {
        Outline outline;
        AddContour(outline, corners);
        Buffer buffer;
        EXPECT_TRUE(fill.fill(outline, buffer.view, kPatterns[0], kInk, kWhite));
        EXPECT_EQ(buffer.pixels, Buffer().pixels) << corners[0].h << "," << corners[0].v << " and on";
    }
}

// --- The line -------------------------------------------------------------------------------------------

std::vector<Point> Painted(const Buffer &buffer) {
    std::vector<Point> points;
    for (int v = 0; v < buffer.view.height; ++v)
        for (int h = 0; h < buffer.view.width; ++h)
            if (buffer.pixels[std::size_t(v) * std::size_t(buffer.view.width) + std::size_t(h)] == kInk) points.push_back({h, v});
    return points;
}

// Every direction, flat and steep, and ends a pixel off the buffer: one pixel for each step along
// the longer axis (on the buffer), both ends among them, inside the ends' box, the same pixels
// either way round.
TEST(StrokeLine, OnePixelAStepFromEndToEndEitherWayRound) {
    const struct {
        int x1, y1, x2, y2;
    } cases[] = {
        {10, 10, 40, 10}, {10, 10, 10, 40}, {10, 10, 40, 25}, {10, 10, 25, 40}, {40, 10, 10, 25}, {40, 10, 25, 40},
        {10, 10, 40, 40}, {40, 10, 10, 40}, {5, 5, 90, 6},    {5, 5, 6, 55},    {20, 20, 20, 20}, {-1, 3, 50, 60},
        {0, kHeight, kWidth, 0}, {kWidth, kHeight, 3, 2},
    };
    for (const auto &c : cases) {
        Buffer forward, backward;
        ASSERT_TRUE(StrokeLine(forward.view, c.x1, c.y1, c.x2, c.y2, kInk));
        ASSERT_TRUE(StrokeLine(backward.view, c.x2, c.y2, c.x1, c.y1, kInk));
        const std::string what = std::to_string(c.x1) + "," + std::to_string(c.y1) + " to " + std::to_string(c.x2) + "," + std::to_string(c.y2);
        EXPECT_EQ(Painted(forward), Painted(backward)) << what;
        const bool steep = std::abs(c.y2 - c.y1) > std::abs(c.x2 - c.x1);
        std::vector<int> steps;
        for (const Point p : Painted(forward)) {
            EXPECT_TRUE(p.h >= std::min(c.x1, c.x2) && p.h <= std::max(c.x1, c.x2) && p.v >= std::min(c.y1, c.y2) &&
                        p.v <= std::max(c.y1, c.y2)) << what << ": " << p.h << "," << p.v;
            steps.push_back(steep ? p.v : p.h);
        }
        std::sort(steps.begin(), steps.end());
        const int from = steep ? std::min(c.y1, c.y2) : std::min(c.x1, c.x2), to = steep ? std::max(c.y1, c.y2) : std::max(c.x1, c.x2);
        std::vector<int> every;
        for (int s = from; s <= to; ++s) every.push_back(s);
        const bool inside = std::min({c.x1, c.x2, c.y1, c.y2}) >= 0 && std::max(c.x1, c.x2) < kWidth && std::max(c.y1, c.y2) < kHeight;
        if (inside) {
            EXPECT_EQ(steps, every) << what << ": not one pixel for each step";
        } else {
            EXPECT_TRUE(std::includes(every.begin(), every.end(), steps.begin(), steps.end())) << what << ": two pixels in one step";
        }
        for (const Point end : {Point{c.x1, c.y1}, Point{c.x2, c.y2}}) {
            if (end.h < 0 || end.v < 0 || end.h >= kWidth || end.v >= kHeight) continue;
            EXPECT_EQ(forward.pixels[std::size_t(end.v) * kWidth + std::size_t(end.h)], kInk) << what << ": an end is missing";
        }
    }
}

// An end more than a pixel off the buffer is the painter's to clip: nothing painted here.
TEST(StrokeLine, LeavesLinesReachingFurtherOffTheBuffer) {
    const struct {
        int x1, y1, x2, y2;
    } cases[] = {{-2, 5, 30, 5}, {5, -2, 5, 30}, {5, 5, kWidth + 2, 5}, {5, 5, 30, kHeight + 2}, {-500, -500, 500, 500}};
    for (const auto &c : cases) {
        Buffer buffer;
        EXPECT_FALSE(StrokeLine(buffer.view, c.x1, c.y1, c.x2, c.y2, kInk)) << c.x1 << "," << c.y1;
        EXPECT_EQ(buffer.pixels, Buffer().pixels) << c.x1 << "," << c.y1;
    }
}

}  // namespace
