// SPDX-License-Identifier: Zlib
// The long runs built for the processor family's baseline: the build every machine runs.
// May use: the standard library only.
#include "graphics/raster/span_kernels.h"
#include "graphics/raster/span_loops.h"

namespace vantry::gfx::raster {

extern const SpanKernels kPortableSpans = {"portable", FillSolidLoop, FillTiledLoop};

}  // namespace vantry::gfx::raster
