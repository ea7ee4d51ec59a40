// SPDX-License-Identifier: Zlib
// The graphics tests' common set-up: the headless back end and one InitGraphics for the whole
// test program (72 pixels per inch, 7 x 4 inches, the cartesian system), the buffer's size and
// colors, and the reset between tests. A test program defines its fixtures over GraphicsTest and
// adds what its own tests need (a coordinate system, pictures, text settings).
#pragma once

#include <cstdint>
#include <gtest/gtest.h>
#include <vantry.h>

#include "tests/support/graphics_seam.h"

namespace graphics_fixture {

using namespace vantry::seam;

inline constexpr std::uint32_t kWhite = 0xFFFFFFFF, kBlack = 0xFF000000, kRed = 0xFFFF0000;
inline constexpr int kWidth = 504, kHeight = 288;  // InitGraphics's 7 x 4 inches at 72 pixels per inch.

// Runs a test in one coordinate system and puts "cartesian" back.
struct InSystem {
    explicit InSystem(const char *name) { SetCoordinateSystem(name); }
    ~InSystem() { SetCoordinateSystem("cartesian"); }
};

// Every pixel of the buffer white.
inline void ClearBuffer() {
    DrawingBracket bracket;
    bracket.surface()->erase(bracket.surface()->bounds());
}

class GraphicsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        StartHeadless();
        if (!initialized) InitGraphics();
    }
    void SetUp() override { ResetDrawing(); }
    void TearDown() override { regionState = RegionState(kNoRegion); }

    // A black one-pixel pen that paints, not smoothed, at the origin, no region, a white buffer. The coordinate system
    // stays: an InSystem around a loop of cases, each starting with this, holds it.
    static void ResetDrawing() {
        SetPenColor("Black");
        SetEraseMode(false);
        SetPenWidth(1);
        SetSmoothing(false);
        regionState = RegionState(kNoRegion);
        MovePen(0, 0);
        ClearBuffer();
    }
};

}  // namespace graphics_fixture
