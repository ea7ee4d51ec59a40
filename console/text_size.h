// SPDX-License-Identifier: Zlib
// The sizes the console's text steps through as the user zooms it in and out, and their bounds.
// May use: the standard library only.
#pragma once

namespace vantry::console {

// Zoom In and Zoom Out never take the text past these sizes, in points.
inline constexpr double kSmallestTextSize = 6;
inline constexpr double kLargestTextSize = 72;

// The size `steps` steps larger than pointSize (smaller when steps is negative) along the sizes
// the console steps through, each about a tenth larger than the one before. A size between two
// of them goes to the next one in that direction; a step that would pass a bound leaves the
// size where it is, so a size a program chose beyond a bound only ever steps towards it.
double SteppedTextSize(double pointSize, int steps);

}  // namespace vantry::console
