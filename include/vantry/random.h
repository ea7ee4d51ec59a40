// SPDX-License-Identifier: Zlib
// vantry/random.h: random numbers, for dice, games and simulations.
//
// Each run of your program gets different numbers, unless it calls SetRandomSeed or is run with
// VANTRY_SEED=N set, as graders do: then every run gets the same ones. None of these needs
// InitGraphics.
#pragma once

// --- Random numbers --------------------------------------------------------------------------
int RandomInteger(int low, int high);        // A whole number from low to high, both included, each as likely. Error: "RandomInteger: low is greater than high"
double RandomReal(double low, double high);  // A number from low up to but never high; RandomReal(x, x) is x. Error: "RandomReal: low is greater than high"
bool RandomChance(double probability);       // true with that probability: RandomChance(0.25) one time in four. Error: "RandomChance: probability must be between 0 and 1"
void SetRandomSeed(int seed);                // Starts the numbers again from seed: the same seed, the same numbers after it, on every run.
