// SPDX-License-Identifier: Zlib
// Pattern rows, the short runs, and the choice of the long runs' build.
// May use: the standard library only.
#include "graphics/raster/spans.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace vantry::gfx::raster {
namespace {

constexpr const SpanKernels *kVariants[] = {
    &kPortableSpans,
#if defined(__x86_64__)
    &kAvx2Spans,
#endif
};

// The last variant the processor runs is the widest.
const SpanKernels &ChooseSpans() {
    const char *setting = std::getenv("VANTRY_RASTER");
    if (setting && std::string_view(setting) == "portable") return kPortableSpans;
    const SpanKernels *chosen = &kPortableSpans;
    for (const SpanKernels *kernels : kVariants) {
        if (RunsHere(*kernels)) chosen = kernels;
    }
    return *chosen;
}

// Chosen before main, so that no fill pays for the question.
[[maybe_unused]] const SpanKernels &chosenAtStart = ActiveSpans();

}  // namespace

std::span<const SpanKernels *const> SpanVariants() {
    return kVariants;
}

bool RunsHere(const SpanKernels &kernels) {
#if defined(__x86_64__)
    if (&kernels == &kAvx2Spans) {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2");
    }
#endif
    return &kernels == &kPortableSpans;
}

const SpanKernels &ActiveSpans() {
    static const SpanKernels &chosen = ChooseSpans();
    return chosen;
}

// Runs too short for the wide stores to pay for their set-up (at most 16 pixels), with one branch
// whatever the length, so that rows of changing widths leave nothing to guess: from four pixels
// up, four stores of four pixels, two from the start and two ending on the end (the pixels where
// they overlap are written twice); below, three single pixels, the middle one the same as one of
// the others for fewer than three.
void FillShort(std::uint32_t *at, std::size_t count, std::uint32_t pixel) {
    using Four = std::uint32_t __attribute__((vector_size(16)));
    if (count < 4) {
        at[0] = pixel;
        at[count >> 1] = pixel;
        at[count - 1] = pixel;
        return;
    }
    const Four four = {pixel, pixel, pixel, pixel};
    const std::size_t second = std::min<std::size_t>(4, count - 4), third = std::max<std::size_t>(count, 8) - 8;
    std::memcpy(at, &four, sizeof four);
    std::memcpy(at + second, &four, sizeof four);
    std::memcpy(at + third, &four, sizeof four);
    std::memcpy(at + count - 4, &four, sizeof four);
}

RowPattern::RowPattern(std::uint8_t bits, std::uint32_t ink, std::uint32_t paper, const SpanKernels &kernels)
    : solid_(bits == 0 || bits == 0xFF), kernels_(&kernels) {
    if (solid_) {
        tile_[0] = bits ? ink : paper;
        return;
    }
    for (int i = 0; i < 16; ++i) tile_[i] = (bits >> (7 - (i & 7))) & 1 ? ink : paper;
}

void RowPattern::fillSolid(std::uint32_t *at, std::size_t count) const {
    if (count == 0) return;
    if (count <= 16) {
        FillShort(at, count, tile_[0]);
    } else {
        kernels_->fillSolid(at, count, tile_[0]);
    }
}

void RowPattern::fill(std::uint32_t *row, int first, int last) const {
    if (first > last) return;
    const std::size_t count = std::size_t(last - first) + 1;
    if (solid_ && count <= 16) {
        FillShort(row + first, count, tile_[0]);
    } else if (solid_) {
        kernels_->fillSolid(row + first, count, tile_[0]);
    } else {
        kernels_->fillTiled(row + first, count, tile_ + (first & 7));
    }
}

}  // namespace vantry::gfx::raster
