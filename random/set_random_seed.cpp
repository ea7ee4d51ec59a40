// SPDX-License-Identifier: Zlib
// SetRandomSeed: the numbers from here on the same on every run.
// May use: errors/ and the standard library.
#include <vantry/random.h>

#include "random/generator.h"

using namespace vantry::random;

void SetRandomSeed(int seed) {
    Generator &generator = TheGenerator();
    std::lock_guard hold(generator.lock);
    Seed(generator, seed);
}
