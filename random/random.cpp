// SPDX-License-Identifier: Zlib
// Random numbers: one generator for the whole program, a 64-bit Mersenne Twister, whose sequence
// for a seed the C++ standard fixes, with the mapping onto ranges written here (the standard
// library's distributions may give other numbers in another version of it). Seeded from
// VANTRY_SEED, from SetRandomSeed, or else from the system's entropy on first use.
// May use: errors/ and the standard library.
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <random>
#include <string>
#include <vantry/errors.h>
#include <vantry/random.h>

#include "random/seed_setting.h"

namespace vantry::random {
namespace {

// Any thread of the program may draw; each draw takes the lock. Made on first use, so that a
// program's own global variables may draw while they are made.
struct Generator {
    std::mutex lock;
    std::mt19937_64 engine;
    bool seeded = false;
};

Generator &TheGenerator() {
    static Generator generator;
    return generator;
}

// Under the lock, as every use of the engine.
void Seed(Generator &generator, int seed) {
    generator.engine.seed(static_cast<std::uint64_t>(seed));
    generator.seeded = true;
}

// A different start on every run: the system's entropy, or where it has none the time of day
// in nanoseconds.
std::uint64_t FreshSeed() {
    try {
        std::random_device device;
        return std::uint64_t(device()) << 32 ^ device();
    } catch (const std::exception &) {
        return std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
    }
}

// The engine, seeded.
std::mt19937_64 &Engine(Generator &generator) {
    if (!generator.seeded) {
        generator.engine.seed(FreshSeed());
        generator.seeded = true;
    }
    return generator.engine;
}

// From 0 up to, not including, 1 in steps of 2^-53: the engine's top 53 bits, every double
// of that grid as likely.
double Unit(std::mt19937_64 &engine) {
    return double(engine() >> 11) * 0x1p-53;
}

}  // namespace

std::string SeedFromEnvironment() {
    const char *setting = std::getenv("VANTRY_SEED");
    if (!setting || !*setting) return {};
    int seed = 0;
    const char *end = setting + std::strlen(setting);
    const auto [stop, error] = std::from_chars(setting, end, seed);
    if (error != std::errc() || stop != end) {
        return std::string("VANTRY_SEED=") + setting + " is not a whole number from -2147483648 to 2147483647";
    }
    Generator &generator = TheGenerator();
    std::lock_guard hold(generator.lock);
    Seed(generator, seed);
    return {};
}

}  // namespace vantry::random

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

bool RandomChance(double probability) {
    if (!(probability >= 0 && probability <= 1)) Error("RandomChance: probability must be between 0 and 1");
    Generator &generator = TheGenerator();
    std::lock_guard hold(generator.lock);
    return Unit(Engine(generator)) < probability;
}

void SetRandomSeed(int seed) {
    Generator &generator = TheGenerator();
    std::lock_guard hold(generator.lock);
    Seed(generator, seed);
}
