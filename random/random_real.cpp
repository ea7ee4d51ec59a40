// SPDX-License-Identifier: Zlib
// RandomReal: a real number from low up to, not including, high.
// May use: errors/ and the standard library.
#include <cmath>
#include <limits>
#include <vantry/errors.h>
#include <vantry/random.h>

#include "random/generator.h"

using namespace vantry::random;

double RandomReal(double low, double high) {
    if (low > high) Error("RandomReal: low is greater than high");
    // No number is uniformly spread over an endless range, nor between bounds that are not
    // numbers.
    if (!std::isfinite(low) || !std::isfinite(high)) return std::numeric_limits<double>::quiet_NaN();
    if (low == high) return low;
    // A range wider than the largest double is taken in halves, which are exact there.
    const bool wide = !std::isfinite(high - low);
    Generator &generator = TheGenerator();
    std::lock_guard hold(generator.lock);
    std::mt19937_64 &engine = Engine(generator);
    for (;;) {
        const double u = Unit(engine);
        // At least low: a product that is not negative added to it. Rounding can reach high, and
        // then the number is drawn again; low itself is always below it.
        const double r = wide ? 2 * (low / 2 + u * (high / 2 - low / 2)) : low + u * (high - low);
        if (r < high) return r;
    }
}
