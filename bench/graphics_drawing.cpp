// Lines and arcs against their floor: the same shapes painted straight onto a QImage with one
// QPainter under a std::mutex. Run with no window system, as the terminal host does, in the
// screen system so that both draw the same pixels' worth.
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <mutex>
#include <vantry.h>

#include "graphics/state.h"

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

void StartGraphics() {
    if (!gfx::initialized) InitGraphics();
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

BENCHMARK(FloorLine);
BENCHMARK(Line);
BENCHMARK_CAPTURE(FloorArc, quarter, 90);
BENCHMARK_CAPTURE(Arc, quarter, 90);
BENCHMARK_CAPTURE(FloorArc, circle, 360);
BENCHMARK_CAPTURE(Arc, circle, 360);

}  // namespace
