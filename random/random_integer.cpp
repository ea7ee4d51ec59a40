// SPDX-License-Identifier: Zlib
// RandomInteger: a whole number of a range, both ends included, every one as likely.
// May use: errors/ and the standard library.
#include <cstdint>
#include <vantry/errors.h>
#include <vantry/random.h>

#include "random/generator.h"

using namespace vantry::random;

int RandomInteger(int low, int high) {
    if (low > high) Error("RandomInteger: low is greater than high");
    // From 1 to 2^32 numbers. Of the engine's 2^64 values the lowest 2^64 mod count are drawn
    // again, so that every number of the range comes from as many values as any other.
    const std::uint64_t count = std::uint64_t(std::int64_t(high) - std::int64_t(low)) + 1;
    const std::uint64_t redrawn = (0 - count) % count;
    std::uint64_t value;
    {
        Generator &generator = TheGenerator();
        std::lock_guard hold(generator.lock);
        std::mt19937_64 &engine = Engine(generator);
        do {
            value = engine();
        } while (value < redrawn);
    }
    return int(std::int64_t(low) + std::int64_t(value % count));
}
