// SPDX-License-Identifier: Zlib
// The drawing bracket's cost against its floor: a bare std::mutex lock and unlock on a QImage's
// painter whose two pens were made in advance, set only when the color changes, as the bracket's
// own cached pen is. Run with no window system, as the terminal host does.
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <mutex>
#include <vantry.h>

#include "tests/support/graphics_seam.h"

int Main() { return 0; }  // The hosts are linked in; this program never runs them.

namespace {

void Floor(benchmark::State &state, bool changeColor) {
    QImage image(504, 288, QImage::Format_RGB32);
    QPainter painter(&image);
    const QPen pens[2] = {QPen(Qt::black, 0), QPen(Qt::red, 0)};
    painter.setPen(pens[0]);
    std::mutex lock;
    int i = 0;
    for (auto _ : state) {
        std::lock_guard hold(lock);
        if (changeColor) painter.setPen(pens[++i & 1]);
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
