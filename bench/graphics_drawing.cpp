// Lines, arcs and pattern-filled triangles against their floor: the same shapes painted straight
// onto a QImage with one QPainter under a std::mutex. Run with no window system, as the terminal
// host does, in the screen system so that both draw the same pixels' worth.
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vantry.h>

#include "tests/support/graphics_seam.h"

int Main() { return 0; }  // The hosts are linked in; this program never runs them.

namespace {

// Short lines and radius-20 arcs at positions that wander over the buffer.
constexpr int kSpots = 64;

struct Floor {
    QImage image{504, 288, QImage::Format_RGB32};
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
}

void FloorLine(benchmark::State &state) {
    Floor floor;
    int i = 0;
    for (auto _ : state) {
        const int h = 20 + (i * 37) % 440, v = 20 + (i * 23) % 240;
        std::lock_guard hold(floor.lock);
        floor.painter.drawLine(QPoint(h, v), QPoint(h + 7, v + 5));
        i = (i + 1) % kSpots;
    }
    state.SetItemsProcessed(state.iterations());
}

void Line(benchmark::State &state) {
    StartGraphics();
    int i = 0;
    for (auto _ : state) {
        MovePen(20 + (i * 37) % 440, 20 + (i * 23) % 240);
        DrawLine(7, 5);
        i = (i + 1) % kSpots;
    }
    state.SetItemsProcessed(state.iterations());
}

void FloorArc(benchmark::State &state, int sweep) {
    Floor floor;
    int i = 0;
    for (auto _ : state) {
        const int h = 30 + (i * 37) % 400, v = 30 + (i * 23) % 200;
        std::lock_guard hold(floor.lock);
        floor.painter.drawArc(QRect(h - 20, v - 20, 40, 40), 0, sweep * 16);
        i = (i + 1) % kSpots;
    }
    state.SetItemsProcessed(state.iterations());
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

// Triangles with 16 and 14 px legs, filled at density one half: a checkerboard of the pen color
// and white.
constexpr std::uint8_t kHalf[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
constexpr int kLeg = 16, kRise = 14;

// The floor's brush. A QBitmap pattern brush needs a QGuiApplication, which the terminal host
// does not have (QPixmap crashes without one), so the floor paints the same pixels from an
// image: the 1-bit pattern with white and the color as its two colors, or that pattern already
// expanded to 32-bit pixels, which is what the painter makes of a bitmap brush itself.
QBrush FloorBrush(bool expanded) {
    const QRgb ink = qRgb(0, 0, 0), paper = qRgb(255, 255, 255);
    if (expanded) {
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

void FloorTriangle(benchmark::State &state, bool expanded) {
    Floor floor;
    floor.painter.setPen(Qt::NoPen);
    floor.painter.setBrush(FloorBrush(expanded));
    const auto paint = [&floor](int h, int v) {
        const QPoint corners[3] = {{h, v}, {h + kLeg, v}, {h + kLeg / 2, v + kRise}};
        std::lock_guard hold(floor.lock);
        floor.painter.drawPolygon(corners, 3);
    };
    paint(kPatchH + 4, kPatchV + 4);
    state.counters["pixels"] = ChangedPixels([&floor](int h, int v) { return floor.image.pixel(h, v); });
    int i = 0;
    for (auto _ : state) {
        paint(20 + (i * 37) % 440, 20 + (i * 23) % 240);
        i = (i + 1) % kSpots;
    }
    state.SetItemsProcessed(state.iterations());
}

void Triangle(benchmark::State &state) {
    StartGraphics();
    const auto paint = [](int h, int v) {
        MovePen(h, v);
        StartFilledRegion(0.5);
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
        paint(20 + (i * 37) % 440, 20 + (i * 23) % 240);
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
BENCHMARK_CAPTURE(FloorTriangle, bit_pattern, false);
BENCHMARK_CAPTURE(FloorTriangle, expanded_pattern, true);
BENCHMARK(Triangle);

}  // namespace
