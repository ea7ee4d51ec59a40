// SPDX-License-Identifier: Zlib
// Filled regions: an outline drawn with lines and arcs between StartFilledRegion and
// EndFilledRegion, filled with one of five 8x8 patterns of the pen color by density. The
// outline is recorded by the buffer (surface.h), without the drawing bracket until the fill; the
// state machine over regionState is shared with lines.cpp, arcs.cpp and text.cpp.
// May use: common/, errors/, strings/, the framework and graphics/services/; never console/ or sound/.
#include <cmath>
#include <cstdint>
#include <vantry/errors.h>
#include <vantry/graphics.h>

#include "graphics/bracket.h"
#include "graphics/state.h"

namespace vantry::gfx {
namespace {

// Lightest first; a row per byte from the top, the most significant bit leftmost.
constexpr std::uint8_t fillList[5][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22},
    {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA},
    {0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD},
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
};

// The nearest quarter, exact midpoints to the lighter pattern. A density that is not a number
// passed StartFilledRegion's range test; it takes the empty pattern.
int PatternIndex(double density) {
    const double index = std::trunc(density * 4.0 + 0.5 - 1e-11);
    if (!(index >= 0)) return 0;
    return index > 4 ? 4 : int(index);
}

}  // namespace
}  // namespace vantry::gfx

using namespace vantry::gfx;

void StartFilledRegion(double density) {
    InitCheck();
    if (student.regionState != kNoRegion) Error("Region is already in progress");
    if (density < 0 || density > 1) Error("Density for regions must be between 0 and 1");
    student.regionState = kRegionStarted;
    student.regionDensity = density;
    // Opening and recording the outline touch nothing the copy to the window reads (surface.h):
    // only the fill takes the lock.
    Surface *buffer = offscreen.osWindow.get();
    if (buffer) buffer->openRegion();
    student.outlineOpen = buffer != nullptr;
    student.outlineEnd.known = false;
    student.pendingLines.count = 0;
}

void EndFilledRegion() {
    InitCheck();
    switch (student.regionState) {
        case kNoRegion:
            Error("EndFilledRegion without StartFilledRegion");
        case kRegionStarted:
            student.regionState = kNoRegion;
            student.outlineOpen = false;
            if (Surface *buffer = offscreen.osWindow.get()) buffer->discardRegion();
            return;
        default:
            break;
    }
    Surface *outline = OpenOutline();
    // First, so that the region is over even when the fill fails.
    student.regionState = kNoRegion;
    student.outlineOpen = false;
    if (outline) HandOverLines(*outline);  // The buffer records until the fill.
    DrawingBracket bracket;
    bracket.prepare();
    Surface *buffer = bracket.surface();
    if (!buffer) return;
    const int index = student.eraseMode ? 0 : PatternIndex(student.regionDensity);
    if (!buffer->closeRegionAndFill(fillList[index])) Error("EndFilledRegion: Can't create region");
}
