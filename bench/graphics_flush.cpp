// SPDX-License-Identifier: Zlib
// UpdateDisplay to pixels on screen: the student thread paints a block, asks for a refresh and
// reads the X server's screen until the block shows; then it waits for a click, so that the
// idle window's CPU use can be measured from outside. Run by graphics_flush.sh under Xvfb.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>
#include <vantry.h>
#include <xcb/xcb.h>

#include "tests/support/graphics_seam.h"

namespace {

// The screen pixel at (x, y), straight from the X server.
std::uint32_t ScreenPixel(xcb_connection_t *c, xcb_window_t root, int x, int y) {
    xcb_get_image_reply_t *reply = xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, std::int16_t(x), std::int16_t(y), 1, 1, ~0u), nullptr);
    std::uint32_t pixel = 0;
    if (reply) {
        pixel = *reinterpret_cast<std::uint32_t *>(xcb_get_image_data(reply)) & 0xFFFFFF;
        free(reply);
    }
    return pixel;
}

}  // namespace

int Main() {
    InitGraphics();
    Pause(0.5);  // The window is up and painted.
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const int top = vantry::seam::Round(0.35 * vantry::seam::yResolution) + 20;
    std::vector<double> ms;
    for (int frame = 0; frame < 200; ++frame) {
        const bool black = frame % 2 == 0;
        SetPenColor(black ? "Black" : "White");
        {
            vantry::seam::DrawingBracket bracket;
            bracket.prepare();
            for (int v = 0; v < 288; ++v) {
                bracket.surface()->moveTo(0, v);
                bracket.surface()->lineTo(503, v);
            }
        }
        const auto start = std::chrono::steady_clock::now();
        UpdateDisplay();
        const std::uint32_t want = black ? 0x000000 : 0xFFFFFF;
        while (ScreenPixel(c, root, 250, top + 140) != want) {
        }
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("UpdateDisplay to screen, %zu frames: median %.3f ms, p90 %.3f ms, max %.3f ms\n", ms.size(),
                ms[ms.size() / 2], ms[ms.size() * 9 / 10], ms.back());
    std::fflush(stdout);
    if (const char *path = std::getenv("BENCH_OUT")) {
        if (std::FILE *out = std::fopen(path, "w")) {
            std::fprintf(out, "median %.3f p90 %.3f max %.3f\n", ms[ms.size() / 2], ms[ms.size() * 9 / 10], ms.back());
            std::fclose(out);
        }
    }
    WaitForMouseDown();  // Idle from here on.
    return 0;
}
