// SPDX-License-Identifier: Zlib
// RandomChance: true with the probability given.
// May use: errors/ and the standard library.
#include <vantry/errors.h>
#include <vantry/random.h>

#include "random/generator.h"

using namespace vantry::random;

bool RandomChance(double probability) {
    if (!(probability >= 0 && probability <= 1)) Error("RandomChance: probability must be between 0 and 1");
    Generator &generator = TheGenerator();
    std::lock_guard hold(generator.lock);
    return Unit(Engine(generator)) < probability;
}
