// SPDX-License-Identifier: Zlib
// The program's one random number generator, for the calls that draw from it. Each call lives
// in a file of its own, so that a student's own function of the same name (RandomInteger is a
// classic exercise) is the one linked, and the library's others still work beside it.
// May use: the standard library.
#pragma once

#include <mutex>
#include <random>

namespace vantry::random {

// Any thread of the program may draw; each draw takes the lock. Made on first use, so that a
// program's own global variables may draw while they are made.
struct Generator {
    std::mutex lock;
    std::mt19937_64 engine;
    bool seeded = false;
};

Generator &TheGenerator();

// Under the lock, as every use of the engine: seeds it.
void Seed(Generator &generator, int seed);
// Under the lock: the engine, seeded from the system's entropy if nothing seeded it yet.
std::mt19937_64 &Engine(Generator &generator);

// From 0 up to, not including, 1 in steps of 2^-53: the engine's top 53 bits, every double of
// that grid as likely.
double Unit(std::mt19937_64 &engine);

}  // namespace vantry::random
