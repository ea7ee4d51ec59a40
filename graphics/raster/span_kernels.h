// SPDX-License-Identifier: Zlib
// The long runs of the fills, built once for each instruction set the library carries: the
// portable build everywhere (spans_portable.cpp), and on x86-64 an AVX2 build as well
// (spans_avx2.cpp), each its own translation unit compiled for its instructions. The one the
// processor runs best is chosen once, when the program starts; VANTRY_RASTER=portable makes it
// the portable one whatever the processor has.
// May use: the standard library only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vantry::gfx::raster {

struct SpanKernels {
    const char *name;  // "portable", "avx2": what VANTRY_RASTER and the tests call it.
    // count pixels from at, count above 16.
    void (*fillSolid)(std::uint32_t *at, std::size_t count, std::uint32_t pixel);
    // count pixels from at, pixel i taking tile[i mod 8]; tile holds 8 pixels.
    void (*fillTiled)(std::uint32_t *at, std::size_t count, const std::uint32_t *tile);
};

extern const SpanKernels kPortableSpans;
#if defined(__x86_64__)
extern const SpanKernels kAvx2Spans;
#endif

// Every build the library carries, the portable one first, whether or not this processor runs it.
std::span<const SpanKernels *const> SpanVariants();
bool RunsHere(const SpanKernels &kernels);

// The build the fills use: the widest this processor runs, or the portable one when
// VANTRY_RASTER=portable; read once, at start-up.
const SpanKernels &ActiveSpans();

}  // namespace vantry::gfx::raster
