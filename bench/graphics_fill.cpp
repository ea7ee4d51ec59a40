// SPDX-License-Identifier: Zlib
// A solid region over the whole window against its memory floor: memset of a buffer of the same
// size. BENCH_SIZE=WxH sets the window (504x288, the 7 x 4 inches at 72 dpi, unless given);
// fill_ratios.sh runs it at two sizes and prints the ratios. Run with no window system, as the
// terminal host does.
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vantry.h>
#include <vector>

#include "tests/support/graphics_seam.h"

int Main() { return 0; }  // The hosts are linked in; this program never runs them.

namespace {

struct Size {
    int width = 504, height = 288;
};

Size WindowSize() {
    Size size;
    if (const char *given = std::getenv("BENCH_SIZE")) std::sscanf(given, "%dx%d", &size.width, &size.height);
    return size;
}

void StartGraphics(Size size) {
    vantry::seam::StartHeadless({4096, 4096, 72});
    if (vantry::seam::initialized) return;
    SetWindowSize(size.width / 72.0, size.height / 72.0);
    InitGraphics();
    SetCoordinateSystem("screen");
}

// The region's corners are the window's: every pixel inside.
void WholeWindow(benchmark::State &state) {
    const Size size = WindowSize();
    StartGraphics(size);
    const auto fill = [size](const char *color) {
        SetPenColor(color);
        MovePen(0, 0);
        StartFilledRegion(1);
        DrawLine(size.width, 0);
        DrawLine(0, size.height);
        DrawLine(-size.width, 0);
        DrawLine(0, -size.height);
        EndFilledRegion();
    };
    fill("Red");
    {
        vantry::seam::DrawingBracket bracket;
        vantry::seam::Surface *buffer = bracket.surface();
        const vantry::seam::PixelRect bounds = buffer ? buffer->bounds() : vantry::seam::PixelRect{};
        if (bounds.right != size.width || bounds.bottom != size.height || buffer->pixel(0, 0) != 0xFFFF0000u ||
            buffer->pixel(size.width - 1, size.height - 1) != 0xFFFF0000u) {
            state.SkipWithError("the region did not cover the window");
            return;
        }
    }
    for (auto _ : state) fill("Black");
    state.SetBytesProcessed(state.iterations() * std::int64_t(size.width) * size.height * 4);
}

void FloorMemset(benchmark::State &state) {
    const Size size = WindowSize();
    std::vector<std::uint32_t> pixels(std::size_t(size.width) * std::size_t(size.height));
    for (auto _ : state) {
        std::memset(pixels.data(), 0, pixels.size() * sizeof pixels[0]);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(pixels.size() * sizeof pixels[0]));
}

BENCHMARK(FloorMemset);
BENCHMARK(WholeWindow);

}  // namespace
