// The drawing bracket's cost against its floor: a bare std::mutex lock and unlock plus one
// QPainter state change on a QImage. Run with no window system, as the terminal host does.
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <mutex>
#include <vantry.h>

#include "tests/support/graphics_seam.h"

int Main() { return 0; }  // The hosts are linked in; this program never runs them.

namespace {

const QColor kColors[2] = {Qt::black, Qt::red};

void Floor(benchmark::State &state, bool changeColor) {
    QImage image(504, 288, QImage::Format_RGB32);
    QPainter painter(&image);
    std::mutex lock;
    int i = 0;
    for (auto _ : state) {
        std::lock_guard hold(lock);
        painter.setPen(QPen(kColors[changeColor ? (i++ & 1) : 0], 0));
    }
}

void Bracket(benchmark::State &state, bool changeColor) {
    vantry::seam::StartHeadless();
    if (!vantry::seam::initialized) InitGraphics();
    int i = 0;
    for (auto _ : state) {
        if (changeColor) vantry::seam::penColor.red = (i++ & 1);
        vantry::seam::DrawingBracket bracket;
        bracket.prepare();
    }
}

BENCHMARK_CAPTURE(Floor, same_color, false);
BENCHMARK_CAPTURE(Bracket, same_color, false);
BENCHMARK_CAPTURE(Floor, new_color, true);
BENCHMARK_CAPTURE(Bracket, new_color, true);

}  // namespace
