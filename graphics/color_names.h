// SPDX-License-Identifier: Zlib
// The named colors of CSS (CSS Color Module Level 4), as the web writes them, for the color
// table (colors.cpp). Plain data.
// May use: the standard library.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vantry::gfx {

struct WebColor {
    const char *name;  // In capitals where the words meet: "AliceBlue", "RebeccaPurple".
    std::uint8_t red, green, blue;
};

// All 148, in alphabetical order; gray and grey both, as CSS has them.
extern const WebColor kWebColors[];
extern const std::size_t kWebColorCount;

}  // namespace vantry::gfx
