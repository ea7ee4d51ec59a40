// SPDX-License-Identifier: Zlib
// Lines (one pixel, wide and smooth), arcs, text, pattern-filled and solid triangles and polygons against their floor: the same
// shapes painted straight onto a QImage with one QPainter, a std::mutex held for each operation as
// the library's bracket is. Run with no window system, as the terminal host does, in the screen
// system so that both draw the same pixels' worth. drawing_ratios.sh prints the ratios; the peers
// are cairo (cairo_peer.cpp) and SDL2's software renderer (sdl_peer.cpp), each linked in when
// it is installed.
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vantry.h>
#include <vector>

#include "bench/drawing_shapes.h"
#include "tests/support/graphics_seam.h"

int Main() { return 0; }  // The hosts are linked in; this program never runs them.

namespace {

using shapes::kSpots;

struct Floor {
    QImage image{shapes::kWidth, shapes::kHeight, QImage::Format_RGB32};
    QPainter painter;
    std::mutex lock;
    Floor() {
        image.fill(Qt::white);
        painter.begin(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        QPen pen(Qt::black, 0);
        pen.setCapStyle(Qt::SquareCap);
        painter.setPen(pen);
    }
};

// BENCH_DPI=N: the virtual screen's resolution (72 unless given), so that a scaled desktop's
// larger buffer can be compared with an unscaled one (graphics_scaled.sh).
void StartGraphics() {
    const char *dpi = std::getenv("BENCH_DPI");
    vantry::seam::StartHeadless({2880, 1800, dpi ? std::atoi(dpi) : 72});
    if (!vantry::seam::initialized) InitGraphics();
    SetCoordinateSystem("screen");
    SetPenColor("Black");
}

void FloorLine(benchmark::State &state) {
    Floor floor;
    int i = 0;
    for (auto _ : state) {
        const shapes::Spot s = shapes::LineSpot(i);
        std::lock_guard hold(floor.lock);
        floor.painter.drawLine(QPoint(s.h, s.v), QPoint(s.h + 7, s.v + 5));
        i = (i + 1) % kSpots;
    }
    state.SetItemsProcessed(state.iterations());
}

void Line(benchmark::State &state) {
    StartGraphics();
    int i = 0;
    for (auto _ : state) {
        const shapes::Spot s = shapes::LineSpot(i);
        MovePen(s.h, s.v);
        DrawLine(7, 5);
        i = (i + 1) % kSpots;
    }
    state.SetItemsProcessed(state.iterations());
}

// Wide and smooth lines: width 5 with round ends, aliased; width 1 and 5 anti-aliased. The
// painter strokes the same line with a round-capped pen of that width (translated half a pixel,
// so that its pixel centres are the library's). Short lines (7 by 5) and long ones (70 by 50).
struct Pen {
    int width;
    bool smooth;
};

// The painter's pen for a stroke row: round ends and joins, antialiased when smooth, on the
// pixel centres as the library's paths are.
void UseRoundPen(Floor &floor, Pen pen) {
    QPen stroke(Qt::black, pen.width);
    stroke.setCapStyle(Qt::RoundCap);
    stroke.setJoinStyle(Qt::RoundJoin);
    floor.painter.setPen(stroke);
    floor.painter.setRenderHint(QPainter::Antialiasing, pen.smooth);
    floor.painter.translate(0.5, 0.5);
}

// The library's pen for a stroke row, back to one pixel and not smoothed when the row ends, so
// that the rows after it draw as they always have.
struct LibraryPen {
    explicit LibraryPen(Pen pen) {
        SetPenWidth(pen.width);
        SetSmoothing(pen.smooth);
    }
    ~LibraryPen() {
        SetPenWidth(1);
        SetSmoothing(false);
    }
    LibraryPen(const LibraryPen &) = delete;
    LibraryPen &operator=(const LibraryPen &) = delete;
};

void FloorStroke(benchmark::State &state, Pen pen) {
    Floor floor;
    UseRoundPen(floor, pen);
    const int dx = int(state.range(0)), dy = int(state.range(1));
    int i = 0;
    for (auto _ : state) {
        const shapes::Spot s = shapes::LineSpot(i);
        std::lock_guard hold(floor.lock);
        floor.painter.drawLine(QPointF(s.h, s.v), QPointF(s.h + dx, s.v + dy));
        i = (i + 1) % kSpots;
    }
    state.SetItemsProcessed(state.iterations());
}

// QPainter's one-pixel pen takes its cosmetic path, a thinner line than the library's (less ink
// on a slant, square ends): here the painter fills the outline of the very round-ended stroke
// of width 1 instead, as the pixel tests compare against.
void FloorStrokeOutline(benchmark::State &state) {
    Floor floor;
    floor.painter.setRenderHint(QPainter::Antialiasing, true);
    floor.painter.translate(0.5, 0.5);
    QPainterPathStroker stroker;
    stroker.setWidth(1);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    const int dx = int(state.range(0)), dy = int(state.range(1));
    int i = 0;
    for (auto _ : state) {
        const shapes::Spot s = shapes::LineSpot(i);
        std::lock_guard hold(floor.lock);
        QPainterPath path(QPointF(s.h, s.v));
        path.lineTo(s.h + dx, s.v + dy);
        floor.painter.fillPath(stroker.createStroke(path), Qt::black);
        i = (i + 1) % kSpots;
    }
    state.SetItemsProcessed(state.iterations());
}

void Stroke(benchmark::State &state, Pen pen) {
    StartGraphics();
    const LibraryPen drawing(pen);
    const int dx = int(state.range(0)), dy = int(state.range(1));
    int i = 0;
    for (auto _ : state) {
        const shapes::Spot s = shapes::LineSpot(i);
        MovePen(s.h, s.v);
        DrawLine(dx, dy);
        i = (i + 1) % kSpots;
    }
    state.SetItemsProcessed(state.iterations());
}

// Arcs of radius 20 at spots across the window. A whole circle is the painter's ellipse, its
// quickest way to stroke one; a part is an arc.
void DrawFloorArcs(benchmark::State &state, Floor &floor, int sweep) {
    int i = 0;
    for (auto _ : state) {
        const int h = 30 + (i * 37) % 400, v = 30 + (i * 23) % 200;
        std::lock_guard hold(floor.lock);
        if (sweep == 360) {
            floor.painter.drawEllipse(QRectF(h - 20, v - 20, 40, 40));
        } else {
            floor.painter.drawArc(QRectF(h - 20, v - 20, 40, 40), 0, sweep * 16);
        }
        i = (i + 1) % kSpots;
    }
    state.SetItemsProcessed(state.iterations());
}

// A quarter arc and a circle with the same pens.
void FloorStrokeArc(benchmark::State &state, Pen pen) {
    Floor floor;
    UseRoundPen(floor, pen);
    DrawFloorArcs(state, floor, int(state.range(0)));
}

void StrokeArc(benchmark::State &state, Pen pen) {
    StartGraphics();
    const LibraryPen drawing(pen);
    const int sweep = int(state.range(0));
    int i = 0;
    for (auto _ : state) {
        MovePen(50 + (i * 37) % 400, 30 + (i * 23) % 200);
        DrawArc(20, 0, sweep);
        i = (i + 1) % kSpots;
    }
    state.SetItemsProcessed(state.iterations());
}

void FloorArc(benchmark::State &state, int sweep) {
    Floor floor;
    DrawFloorArcs(state, floor, sweep);
}

void Arc(benchmark::State &state, int sweep) {
    StartGraphics();
    int i = 0;
    for (auto _ : state) {
        MovePen(50 + (i * 37) % 400, 30 + (i * 23) % 200);  // The pen at angle 0: the centre 20 to the left.
        DrawArc(20, 0, sweep);
        i = (i + 1) % kSpots;
    }
    state.SetItemsProcessed(state.iterations());
}

// Text: the same ten characters again and again, or a different string each time
// (shapes::ChangingTexts), in the default font at 12 pixels.
void FloorText(benchmark::State &state, bool changing) {
    vantry::seam::StartHeadless();  // Fonts need the application, whichever benchmark runs first.
    Floor floor;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    floor.painter.setFont(font);
    std::vector<QString> texts;
    for (const std::string &text : changing ? shapes::ChangingTexts() : std::vector<std::string>{shapes::kText})
        texts.push_back(QString::fromStdString(text));
    std::size_t n = 0;
    int i = 0;
    for (auto _ : state) {
        const shapes::Spot s = shapes::LineSpot(i);
        std::lock_guard hold(floor.lock);
        floor.painter.drawText(QPoint(s.h, s.v + 12), texts[n]);
        i = (i + 1) % kSpots;
        n = (n + 1) % texts.size();
    }
    state.SetItemsProcessed(state.iterations());
}

void Text(benchmark::State &state, bool changing) {
    StartGraphics();
    SetFont("Default");
    SetPointSize(12);
    const std::vector<std::string> texts = changing ? shapes::ChangingTexts() : std::vector<std::string>{shapes::kText};
    std::size_t n = 0;
    int i = 0;
    for (auto _ : state) {
        const shapes::Spot s = shapes::LineSpot(i);
        MovePen(s.h, s.v + 12);
        DrawTextString(texts[n]);
        i = (i + 1) % kSpots;
        n = (n + 1) % texts.size();
    }
    state.SetItemsProcessed(state.iterations());
}

// Triangles filled at density one half (a checkerboard of the pen color and white) or one.
constexpr std::uint8_t kHalf[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
using shapes::kLeg, shapes::kRise;

enum class Brush { kBitPattern, kExpandedPattern, kSolid };

// The floor's brush. A QBitmap pattern brush needs a QGuiApplication, which the terminal host
// does not have (QPixmap crashes without one), so the floor paints the same pixels from an
// image: the 1-bit pattern with white and the color as its two colors, or that pattern already
// expanded to 32-bit pixels, which is what the painter makes of a bitmap brush itself.
QBrush FloorBrush(Brush brush) {
    const QRgb ink = qRgb(0, 0, 0), paper = qRgb(255, 255, 255);
    if (brush == Brush::kSolid) return QBrush(QColor(ink));
    if (brush == Brush::kExpandedPattern) {
        QImage tile(8, 8, QImage::Format_RGB32);
        for (int v = 0; v < 8; ++v)
            for (int h = 0; h < 8; ++h) tile.setPixel(h, v, (kHalf[v] >> (7 - h)) & 1 ? ink : paper);
        return QBrush(tile);
    }
    QImage bits(8, 8, QImage::Format_Mono);  // The most significant bit leftmost.
    bits.setColorTable({paper, ink});
    for (int v = 0; v < 8; ++v) *bits.scanLine(v) = kHalf[v];
    return QBrush(bits);
}

// The pixels one triangle changes on a cleared 24 x 24 patch that the benchmarks never reach.
// None means the fill paints nothing and its figure would mean nothing.
constexpr int kPatchH = 478, kPatchV = 262, kPatch = 24;

template <typename PixelAt>
int ChangedPixels(PixelAt pixelAt) {
    int changed = 0;
    for (int v = kPatchV; v < kPatchV + kPatch; ++v)
        for (int h = kPatchH; h < kPatchH + kPatch; ++h) changed += pixelAt(h, v) != 0xFFFFFFFFu;
    return changed;
}

void FloorTriangle(benchmark::State &state, Brush brush) {
    Floor floor;
    floor.painter.setPen(Qt::NoPen);
    floor.painter.setBrush(FloorBrush(brush));
    const auto paint = [&floor](int h, int v) {
        const QPoint corners[3] = {{h, v}, {h + kLeg, v}, {h + kLeg / 2, v + kRise}};
        std::lock_guard hold(floor.lock);
        floor.painter.drawPolygon(corners, 3);
    };
    paint(kPatchH + 4, kPatchV + 4);
    state.counters["pixels"] = ChangedPixels([&floor](int h, int v) { return floor.image.pixel(h, v); });
    int i = 0;
    for (auto _ : state) {
        const shapes::Spot s = shapes::LineSpot(i);
        paint(s.h, s.v);
        i = (i + 1) % kSpots;
    }
    state.SetItemsProcessed(state.iterations());
}

void Triangle(benchmark::State &state, double density) {
    StartGraphics();
    const auto paint = [density](int h, int v) {
        MovePen(h, v);
        StartFilledRegion(density);
        DrawLine(kLeg, 0);
        DrawLine(-kLeg / 2, kRise);
        DrawLine(-kLeg / 2, -kRise);
        EndFilledRegion();
    };
    int changed = 0;
    {
        vantry::seam::DrawingBracket bracket;
        if (vantry::seam::Surface *buffer = bracket.surface()) buffer->erase({kPatchV, kPatchH, kPatchV + kPatch, kPatchH + kPatch});
    }
    paint(kPatchH + 4, kPatchV + 4);
    {
        vantry::seam::DrawingBracket bracket;
        if (vantry::seam::Surface *buffer = bracket.surface())
            changed = ChangedPixels([buffer](int h, int v) { return buffer->pixel(h, v); });
    }
    state.counters["pixels"] = changed;
    if (changed == 0) {
        state.SkipWithError("the filled region painted nothing");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        const shapes::Spot s = shapes::LineSpot(i);
        paint(s.h, s.v);
        i = (i + 1) % kSpots;
    }
    state.SetItemsProcessed(state.iterations());
}

// Solid polygons of 10, 100 and 1000 corners: the floor's corners are laid out at every spot in
// advance, so that it pays for the painting alone; Vantry's are drawn with the pen, a DrawLine
// per side, as a student's program would.
void FloorPolygon(benchmark::State &state, bool star) {
    Floor floor;
    floor.painter.setPen(Qt::NoPen);
    floor.painter.setBrush(QColor(Qt::black));
    const std::vector<shapes::Spot> offsets = shapes::PolygonOffsets(int(state.range(0)), star);
    std::vector<std::vector<QPoint>> spots(kSpots);
    for (int i = 0; i < kSpots; ++i) {
        const shapes::Spot c = shapes::PolygonCentre(i);
        for (shapes::Spot o : offsets) spots[std::size_t(i)].push_back(QPoint(c.h + o.h, c.v + o.v));
    }
    int i = 0;
    for (auto _ : state) {
        const std::vector<QPoint> &corners = spots[std::size_t(i)];
        std::lock_guard hold(floor.lock);
        floor.painter.drawPolygon(corners.data(), int(corners.size()), Qt::OddEvenFill);
        i = (i + 1) % kSpots;
    }
    state.SetItemsProcessed(state.iterations());
}

void Polygon(benchmark::State &state, bool star) {
    StartGraphics();
    const std::vector<shapes::Spot> offsets = shapes::PolygonOffsets(int(state.range(0)), star);
    int i = 0;
    for (auto _ : state) {
        const shapes::Spot c = shapes::PolygonCentre(i);
        MovePen(c.h + offsets[0].h, c.v + offsets[0].v);
        StartFilledRegion(1);
        for (std::size_t k = 1; k <= offsets.size(); ++k) {
            const shapes::Spot from = offsets[k - 1], to = offsets[k % offsets.size()];
            DrawLine(to.h - from.h, to.v - from.v);
        }
        EndFilledRegion();
        i = (i + 1) % kSpots;
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(FloorLine);
BENCHMARK(Line);
BENCHMARK_CAPTURE(FloorArc, quarter, 90);
BENCHMARK_CAPTURE(Arc, quarter, 90);
BENCHMARK_CAPTURE(FloorArc, circle, 360);
BENCHMARK_CAPTURE(Arc, circle, 360);
BENCHMARK_CAPTURE(FloorStroke, wide, Pen{5, false})->Args({7, 5})->Args({70, 50});
BENCHMARK_CAPTURE(Stroke, wide, Pen{5, false})->Args({7, 5})->Args({70, 50});
BENCHMARK_CAPTURE(FloorStroke, smooth, Pen{1, true})->Args({7, 5})->Args({70, 50});
BENCHMARK(FloorStrokeOutline)->Args({7, 5})->Args({70, 50});
BENCHMARK_CAPTURE(Stroke, smooth, Pen{1, true})->Args({7, 5})->Args({70, 50});
BENCHMARK_CAPTURE(FloorStroke, smooth_wide, Pen{5, true})->Args({7, 5})->Args({70, 50});
BENCHMARK_CAPTURE(Stroke, smooth_wide, Pen{5, true})->Args({7, 5})->Args({70, 50});
BENCHMARK_CAPTURE(FloorStrokeArc, wide, Pen{5, false})->Arg(90)->Arg(360);
BENCHMARK_CAPTURE(StrokeArc, wide, Pen{5, false})->Arg(90)->Arg(360);
BENCHMARK_CAPTURE(FloorStrokeArc, smooth, Pen{1, true})->Arg(90)->Arg(360);
BENCHMARK_CAPTURE(StrokeArc, smooth, Pen{1, true})->Arg(90)->Arg(360);
BENCHMARK_CAPTURE(FloorText, same, false);
BENCHMARK_CAPTURE(Text, same, false);
BENCHMARK_CAPTURE(FloorText, changing, true);
BENCHMARK_CAPTURE(Text, changing, true);
BENCHMARK_CAPTURE(FloorTriangle, bit_pattern, Brush::kBitPattern);
BENCHMARK_CAPTURE(FloorTriangle, expanded_pattern, Brush::kExpandedPattern);
BENCHMARK_CAPTURE(Triangle, half, 0.5);
BENCHMARK_CAPTURE(FloorTriangle, solid, Brush::kSolid);
BENCHMARK_CAPTURE(Triangle, solid, 1.0);
BENCHMARK_CAPTURE(FloorPolygon, convex, false)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK_CAPTURE(Polygon, convex, false)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK_CAPTURE(FloorPolygon, star, true)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK_CAPTURE(Polygon, star, true)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace
