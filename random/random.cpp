// SPDX-License-Identifier: Zlib
// Random numbers: one generator for the whole program, a 64-bit Mersenne Twister, whose sequence
// for a seed the C++ standard fixes, seeded from VANTRY_SEED, from SetRandomSeed, or else from
// the system's entropy on first use. The calls, each in a file of its own, map it onto ranges.
// May use: errors/ and the standard library.
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "random/generator.h"
#include "random/seed_setting.h"

namespace vantry::random {
namespace {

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

}  // namespace

Generator &TheGenerator() {
    static Generator generator;
    return generator;
}

void Seed(Generator &generator, int seed) {
    generator.engine.seed(static_cast<std::uint64_t>(seed));
    generator.seeded = true;
}

std::mt19937_64 &Engine(Generator &generator) {
    if (!generator.seeded) {
        generator.engine.seed(FreshSeed());
        generator.seeded = true;
    }
    return generator.engine;
}

double Unit(std::mt19937_64 &engine) {
    return double(engine() >> 11) * 0x1p-53;
}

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

