// SPDX-License-Identifier: Zlib
// SteppedTextSize over a fixed ladder of sizes: steps of one point where a point is still about a
// tenth of the size, then larger ones, so that each step looks alike.
// May use: the standard library only.
#include "console/text_size.h"

#include <algorithm>
#include <iterator>

namespace vantry::console {
namespace {

constexpr double kSizes[] = {kSmallestTextSize, 7, 8, 9, 10, 11, 12, 13, 14, 16, 18, 20, 22, 24,
                             28, 32, 36, 42, 48, 56, 64, kLargestTextSize};
// A size this close to one of the ladder's is that one: sizes come back from the toolkit as
// fractions of a point.
constexpr double kSameSize = 0.01;

}  // namespace

double SteppedTextSize(double pointSize, int steps) {
    for (; steps > 0; --steps) {
        const auto next = std::find_if(std::begin(kSizes), std::end(kSizes),
                                       [&](double size) { return size > pointSize + kSameSize; });
        if (next == std::end(kSizes)) break;
        pointSize = *next;
    }
    for (; steps < 0; ++steps) {
        const auto next = std::find_if(std::rbegin(kSizes), std::rend(kSizes),
                                       [&](double size) { return size < pointSize - kSameSize; });
        if (next == std::rend(kSizes)) break;
        pointSize = *next;
    }
    return pointSize;
}

}  // namespace vantry::console
