// SPDX-License-Identifier: Zlib
// The peer a C++ student could pick for 2D drawing: cairo on a 32-bit image surface of the
// buffer's size, antialiasing off, drawing graphics_drawing's shapes under a std::mutex per
// operation, each one on the surface when its call returns (cairo paints at once). Linked into
// graphics_drawing when pkg-config finds cairo.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "bench/drawing_shapes.h"

namespace {

// A one-pixel line joins pixel centres; a filled shape's corners are pixel corners.
constexpr double kCentre = 0.5;

// A fresh surface and context for one benchmark function. Members are initialised in the order
// they are declared, so surface must stay above cr, whose initialiser uses it.
struct Peer {
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, shapes::kWidth, shapes::kHeight);
    cairo_t *cr = cairo_create(surface);
    std::mutex lock;
    Peer() {
        // A new RGB24 surface starts out black, so it is painted white before the source turns
        // black; without this the black shapes would not show.
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_set_line_width(cr, 1);
        // Square caps reach half a pixel past each end, so the pixels at both ends of a line are
        // covered, not just the stretch between their centres.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    }
    ~Peer() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    // An error sticks to a cairo context and later calls then do nothing, so one check after a
    // loop covers every call made in it.
    bool ok() const { return cairo_status(cr) == CAIRO_STATUS_SUCCESS; }
};

void CairoLine(benchmark::State &state) {
    Peer peer;
    int i = 0;
    for (auto _ : state) {
        const shapes::Spot s = shapes::LineSpot(i);
        std::lock_guard hold(peer.lock);
        // At i = 1 the spot is (57, 43), so the line runs from (57.5, 43.5) to (64.5, 48.5).
        cairo_move_to(peer.cr, s.h + kCentre, s.v + kCentre);
        cairo_line_to(peer.cr, s.h + 7 + kCentre, s.v + 5 + kCentre);
        // Stroking also clears the path, so each pass starts with an empty one instead of
        // redrawing all earlier lines.
        cairo_stroke(peer.cr);
        i = (i + 1) % shapes::kSpots;
    }
    if (!peer.ok()) state.SkipWithError(cairo_status_to_string(cairo_status(peer.cr)));
    state.SetItemsProcessed(state.iterations());
}

void CairoArc(benchmark::State &state, int sweep) {
    Peer peer;
    const double radians = sweep * 3.14159265358979323846 / 180;
    int i = 0;
    for (auto _ : state) {
        // Centres stay within 30 to 429 across and 30 to 229 down, so a circle of radius 20 fits
        // inside the 504 x 288 surface.
        const int h = 30 + (i * 37) % 400, v = 30 + (i * 23) % 200;
        std::lock_guard hold(peer.lock);
        // With a current point set, cairo_arc would first draw a line from it to the start of the
        // arc; a new sub-path has none.
        cairo_new_sub_path(peer.cr);
        cairo_arc(peer.cr, h + kCentre, v + kCentre, 20, 0, radians);
        cairo_stroke(peer.cr);
        i = (i + 1) % shapes::kSpots;
    }
    state.SetItemsProcessed(state.iterations());
}

// The same font, size and two-colour glyphs as Vantry's text, through cairo's own text call.
void SetUpText(Peer &peer) {
    cairo_select_font_face(peer.cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(peer.cr, 12);
    cairo_font_options_t *options = cairo_font_options_create();
    // The context's own antialias setting governs shapes only, so glyphs need it turned off here
    // as well.
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
    cairo_set_font_options(peer.cr, options);
    // The context keeps a copy of the options, so they can be freed at once.
    cairo_font_options_destroy(options);
}

void CairoText(benchmark::State &state) {
    Peer peer;
    SetUpText(peer);
    int i = 0;
    for (auto _ : state) {
        const shapes::Spot s = shapes::LineSpot(i);
        std::lock_guard hold(peer.lock);
        // Text is placed by the left end of its baseline, here 12 pixels below the spot.
        cairo_move_to(peer.cr, s.h, s.v + 12);
        cairo_show_text(peer.cr, shapes::kText);
        i = (i + 1) % shapes::kSpots;
    }
    if (!peer.ok()) state.SkipWithError(cairo_status_to_string(cairo_status(peer.cr)));
    state.SetItemsProcessed(state.iterations());
}

void CairoChangingText(benchmark::State &state) {
    Peer peer;
    SetUpText(peer);
    // Built before the loop so that formatting the strings is not timed.
    const std::vector<std::string> texts = shapes::ChangingTexts();
    std::size_t n = 0;
    int i = 0;
    for (auto _ : state) {
        const shapes::Spot s = shapes::LineSpot(i);
        std::lock_guard hold(peer.lock);
        cairo_move_to(peer.cr, s.h, s.v + 12);
        cairo_show_text(peer.cr, texts[n].c_str());
        i = (i + 1) % shapes::kSpots;
        n = (n + 1) % texts.size();
    }
    state.SetItemsProcessed(state.iterations());
}

// Triangles with corners on pixel corners, solid or in the half-density checkerboard tiled from
// the surface's origin, as Vantry's patterns are.
void CairoTriangle(benchmark::State &state, bool half) {
    Peer peer;
    cairo_surface_t *tile = nullptr;
    cairo_pattern_t *pattern = nullptr;
    if (half) {
        tile = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 8, 8);
        auto *pixels = reinterpret_cast<std::uint32_t *>(cairo_image_surface_get_data(tile));
        // The stride comes in bytes; dividing by 4 turns it into a step in 32-bit pixels.
        const int stride = cairo_image_surface_get_stride(tile) / 4;
        for (int v = 0; v < 8; ++v)
            for (int h = 0; h < 8; ++h) pixels[v * stride + h] = (h + v) % 2 ? 0xFF000000u : 0xFFFFFFFFu;
        // Tells cairo that the pixels were written directly, so that it does not rely on anything
        // it cached before.
        cairo_surface_mark_dirty(tile);
        pattern = cairo_pattern_create_for_surface(tile);
        // Without repeating, the pattern would be transparent outside its first 8 x 8 pixels and
        // nearly every triangle would paint nothing.
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
        cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
        cairo_set_source(peer.cr, pattern);
    }
    int i = 0;
    for (auto _ : state) {
        const shapes::Spot s = shapes::LineSpot(i);
        std::lock_guard hold(peer.lock);
        cairo_move_to(peer.cr, s.h, s.v);
        cairo_line_to(peer.cr, s.h + shapes::kLeg, s.v);
        cairo_line_to(peer.cr, s.h + shapes::kLeg / 2, s.v + shapes::kRise);
        cairo_close_path(peer.cr);
        cairo_fill(peer.cr);
        i = (i + 1) % shapes::kSpots;
    }
    // Both stay null for the solid run. The context holds its own reference to the pattern, so
    // releasing ours while peer still lives is fine.
    if (pattern) cairo_pattern_destroy(pattern);
    if (tile) cairo_surface_destroy(tile);
    state.SetItemsProcessed(state.iterations());
}

// Solid polygons with the even-odd rule, their corners laid out at every spot in advance.
void CairoPolygon(benchmark::State &state, bool star) {
    Peer peer;
    cairo_set_fill_rule(peer.cr, CAIRO_FILL_RULE_EVEN_ODD);
    // The count comes from Arg and must be at least 1, since offsets[0] is read unconditionally. A
    // star of 10 starts with offsets (60, 0) and (12, 9).
    const std::vector<shapes::Spot> offsets = shapes::PolygonOffsets(int(state.range(0)), star);
    int i = 0;
    for (auto _ : state) {
        const shapes::Spot c = shapes::PolygonCentre(i);
        std::lock_guard hold(peer.lock);
        cairo_move_to(peer.cr, c.h + offsets[0].h, c.v + offsets[0].v);
        // Corner 0 is the move above and closing the path adds the last side, so 10 corners take 9
        // lines here.
        for (std::size_t k = 1; k < offsets.size(); ++k) cairo_line_to(peer.cr, c.h + offsets[k].h, c.v + offsets[k].v);
        cairo_close_path(peer.cr);
        cairo_fill(peer.cr);
        i = (i + 1) % shapes::kSpots;
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(CairoLine);
BENCHMARK_CAPTURE(CairoArc, quarter, 90);
BENCHMARK_CAPTURE(CairoArc, circle, 360);
BENCHMARK(CairoText);
BENCHMARK(CairoChangingText);
BENCHMARK_CAPTURE(CairoTriangle, half, true);
BENCHMARK_CAPTURE(CairoTriangle, solid, false);
// The second macro argument becomes part of the reported name and the third is passed as star;
// each Arg makes a separate run, such as CairoPolygon/convex/10.
BENCHMARK_CAPTURE(CairoPolygon, convex, false)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK_CAPTURE(CairoPolygon, star, true)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace
