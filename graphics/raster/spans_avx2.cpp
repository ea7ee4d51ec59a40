// SPDX-License-Identifier: Zlib
// The long runs built for AVX2 (the build gives this file -mavx2; x86-64 only). Nothing here may
// run before spans.cpp has seen that the processor has AVX2: the table is constant data, and
// span_loops.h's functions are this file's own.
// May use: the standard library only.
#include "graphics/raster/span_kernels.h"
#include "graphics/raster/span_loops.h"

#if !defined(__AVX2__)
#error "spans_avx2.cpp is built with -mavx2"
#endif

namespace vantry::gfx::raster {

extern const SpanKernels kAvx2Spans = {"avx2", FillSolidLoop, FillTiledLoop};

}  // namespace vantry::gfx::raster
