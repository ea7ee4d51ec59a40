// SPDX-License-Identifier: Zlib
// The peer a C++ student could pick instead: an SDL2 software renderer on a 32-bit surface of the
// buffer's size, drawing graphics_drawing's lines, solid triangles and solid polygons under a
// std::mutex per operation. Batching is off and every operation is flushed, so that its pixels are on the
// surface when the call returns, as Vantry's are. Linked into graphics_drawing when SDL2 is found.
#define SDL_MAIN_HANDLED
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <mutex>
#include <vector>

#include "bench/drawing_shapes.h"

namespace {

struct Peer {
    SDL_Surface *surface = nullptr;
    SDL_Renderer *renderer = nullptr;
    std::mutex lock;
    Peer() {
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "0");
        surface = SDL_CreateRGBSurfaceWithFormat(0, shapes::kWidth, shapes::kHeight, 32, SDL_PIXELFORMAT_RGB888);
        if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
        if (!renderer) return;
        SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
        SDL_RenderClear(renderer);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    }
    ~Peer() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
};

void SdlLine(benchmark::State &state) {
    Peer peer;
    if (!peer.renderer) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    int i = 0;
    for (auto _ : state) {
        const shapes::Spot s = shapes::LineSpot(i);
        std::lock_guard hold(peer.lock);
        SDL_RenderDrawLine(peer.renderer, s.h, s.v, s.h + 7, s.v + 5);
        SDL_RenderFlush(peer.renderer);
        i = (i + 1) % shapes::kSpots;
    }
    state.SetItemsProcessed(state.iterations());
}

void SdlTriangle(benchmark::State &state) {
    Peer peer;
    if (!peer.renderer) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    const SDL_Color black{0, 0, 0, 255};
    int i = 0;
    for (auto _ : state) {
        const shapes::Spot s = shapes::LineSpot(i);
        const float h = float(s.h), v = float(s.v);
        const SDL_Vertex corners[3] = {{{h, v}, black, {0, 0}},
                                       {{h + shapes::kLeg, v}, black, {0, 0}},
                                       {{h + shapes::kLeg / 2, v + shapes::kRise}, black, {0, 0}}};
        std::lock_guard hold(peer.lock);
        SDL_RenderGeometry(peer.renderer, nullptr, corners, 3, nullptr, 0);
        SDL_RenderFlush(peer.renderer);
        i = (i + 1) % shapes::kSpots;
    }
    state.SetItemsProcessed(state.iterations());
}

// A polygon as the renderer takes one, in triangles: a fan from its centre, which sees every
// side of the convex polygons and of the stars alike. The fans are laid out at every spot in
// advance, as the other peers' corners are.
void SdlPolygon(benchmark::State &state, bool star) {
    Peer peer;
    if (!peer.renderer) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    const SDL_Color black{0, 0, 0, 255};
    const std::vector<shapes::Spot> offsets = shapes::PolygonOffsets(int(state.range(0)), star);
    std::vector<std::vector<SDL_Vertex>> fans(shapes::kSpots);
    for (int i = 0; i < shapes::kSpots; ++i) {
        const shapes::Spot c = shapes::PolygonCentre(i);
        auto corner = [&](shapes::Spot o) { return SDL_Vertex{{float(c.h + o.h), float(c.v + o.v)}, black, {0, 0}}; };
        for (std::size_t k = 0; k < offsets.size(); ++k) {
            fans[std::size_t(i)].push_back(corner({0, 0}));
            fans[std::size_t(i)].push_back(corner(offsets[k]));
            fans[std::size_t(i)].push_back(corner(offsets[(k + 1) % offsets.size()]));
        }
    }
    int i = 0;
    for (auto _ : state) {
        const std::vector<SDL_Vertex> &fan = fans[std::size_t(i)];
        std::lock_guard hold(peer.lock);
        SDL_RenderGeometry(peer.renderer, nullptr, fan.data(), int(fan.size()), nullptr, 0);
        SDL_RenderFlush(peer.renderer);
        i = (i + 1) % shapes::kSpots;
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(SdlLine);
BENCHMARK(SdlTriangle);
BENCHMARK_CAPTURE(SdlPolygon, convex, false)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK_CAPTURE(SdlPolygon, star, true)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace
