// SPDX-License-Identifier: Zlib
// The seed a run may be given from outside: VANTRY_SEED=N starts the random numbers as
// SetRandomSeed(N) would, before the program's Main. Read by the hosts at start-up.
// May use: errors/ and the standard library.
#pragma once

#include <string>

namespace vantry::random {

// Seeds the numbers from VANTRY_SEED when it is set and not empty, before any thread of the
// program's starts. "" when that went well or it is not set; otherwise why the value cannot be
// used, for the host to stop the program with.
std::string SeedFromEnvironment();

}  // namespace vantry::random
