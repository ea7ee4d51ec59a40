// SPDX-License-Identifier: Zlib
// Random numbers: a seed's numbers as the C++ standard fixes its generator's, every range with
// its ends and nothing past them, no number favoured, the real ranges' edge cases, the errors,
// and draws from several threads. A run's own seed (VANTRY_SEED, a fresh one each run) is the
// hosts' business: tests/grader_test.sh and tests/desktop/graphics_test.sh.
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>
#include <vantry.h>

#include "tests/support/error_of.h"

// Linked with the library's hosts, which run a student program; these tests never start it.
int Main() { return 0; }

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The standard says the 10000th number of its 64-bit Mersenne Twister from seed 5489 is
// 9981545732273789042: the whole int range takes its low 32 bits, and [0, 1) its top 53, so a
// seed gives these numbers with any standard library.
TEST(Random, ASeedGivesTheNumbersTheStandardFixes) {
    SetRandomSeed(5489);
    for (int i = 1; i < 10000; ++i) RandomInteger(INT_MIN, INT_MAX);
    EXPECT_EQ(RandomInteger(INT_MIN, INT_MAX), int(std::int64_t(INT_MIN) + std::int64_t(9981545732273789042u % (1ull << 32))));
    SetRandomSeed(5489);
    for (int i = 1; i < 10000; ++i) RandomReal(0, 1);
    EXPECT_EQ(RandomReal(0, 1), double(9981545732273789042u >> 11) * 0x1p-53);

    // The same seed, the same numbers after it, whichever calls draw them.
    auto draws = [](int seed) {
        SetRandomSeed(seed);
        std::vector<double> got;
        for (int i = 0; i < 20; ++i) {
            got.push_back(RandomInteger(1, 6));
            got.push_back(RandomReal(-2, 3));
            got.push_back(RandomChance(0.5));
        }
        return got;
    };
    EXPECT_EQ(draws(7), draws(7));
    EXPECT_EQ(draws(-7), draws(-7));
    EXPECT_NE(draws(7), draws(8));
    EXPECT_NE(draws(7), draws(-7));
}

TEST(Random, AnIntegerRangeHoldsBothEndsAndNothingElse) {
    const struct {
        int low, high;
    } cases[] = {{1, 6},        {-3, -1},           {5, 5},           {0, 1},
                 {INT_MAX - 2, INT_MAX}, {INT_MIN, INT_MIN + 2}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}};
    SetRandomSeed(11);
    for (const auto &c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int n = RandomInteger(c.low, c.high);
            ASSERT_TRUE(n >= c.low && n <= c.high) << n << " from " << c.low << " to " << c.high;
            seen.insert(n);
        }
        EXPECT_EQ(seen.size(), std::size_t(std::int64_t(c.high) - c.low + 1)) << c.low << " to " << c.high;
    }
    // Ranges of the whole int, and of either half: their numbers reach far out on every side.
    const struct {
        int low, high;
    } wide[] = {{INT_MIN, INT_MAX}, {INT_MIN, -1}, {0, INT_MAX}, {-1, INT_MAX}};
    for (const auto &c : wide) {
        int least = INT_MAX, most = INT_MIN;
        for (int i = 0; i < 10000; ++i) {
            const int n = RandomInteger(c.low, c.high);
            ASSERT_TRUE(n >= c.low && n <= c.high) << n;
            least = std::min(least, n), most = std::max(most, n);
        }
        const double span = double(c.high) - c.low;
        EXPECT_LT(least - double(c.low), span / 1000) << c.low << " to " << c.high;
        EXPECT_LT(double(c.high) - most, span / 1000) << c.low << " to " << c.high;
    }
}

// Each number of a range is as likely as any other: a die's faces come up equally often, and a
// range of three quarters of the 32-bit numbers has no favoured first third (a remainder of a
// 32-bit draw would give that third half of the numbers).
TEST(Random, NoNumberOfARangeIsFavoured) {
    SetRandomSeed(2024);
    std::map<int, int> faces;
    const int rolls = 60000;
    for (int i = 0; i < rolls; ++i) ++faces[RandomInteger(1, 6)];
    double chiSquare = 0;
    for (const auto &[face, count] : faces) chiSquare += std::pow(count - rolls / 6.0, 2) / (rolls / 6.0);
    EXPECT_LT(chiSquare, 20.5) << "5 degrees of freedom, p = 0.001";

    const int third = 1 << 30;
    int low = 0;
    for (int i = 0; i < 30000; ++i) low += RandomInteger(INT_MIN, INT_MIN + (3 * std::int64_t(third) - 1)) < INT_MIN + third;
    EXPECT_NEAR(low / 30000.0, 1.0 / 3, 0.015);

    int heads = 0;
    for (int i = 0; i < 30000; ++i) heads += RandomChance(0.3);
    EXPECT_NEAR(heads / 30000.0, 0.3, 0.015);
}

TEST(Random, ARealRangeHoldsItsLowEndButNeverItsHighOne) {
    const double justAboveOne = std::nextafter(1.0, 2.0);
    const struct {
        double low, high;
        double fraction;  // Of the draws below the middle, about; NaN: only low comes.
    } cases[] = {
        {0, 1, 0.5},
        {-1, 1, 0.5},
        {-1e9, -1e-9, 0.5},
        {-DBL_MAX, DBL_MAX, 0.5},  // The width is more than the largest double.
        {1e300, DBL_MAX, 0.5},
        {1, justAboveOne, kNaN},   // Rounding up to the high end is drawn again.
        {0, DBL_TRUE_MIN, kNaN},
    };
    SetRandomSeed(3);
    for (const auto &c : cases) {
        int below = 0;
        const double middle = c.low / 2 + c.high / 2;
        for (int i = 0; i < 10000; ++i) {
            const double r = RandomReal(c.low, c.high);
            ASSERT_TRUE(r >= c.low && r < c.high) << r << " from " << c.low << " to " << c.high;
            below += r < middle;
        }
        if (std::isnan(c.fraction)) continue;
        EXPECT_NEAR(below / 10000.0, c.fraction, 0.03) << c.low << " to " << c.high;
    }
    // With no room between the ends, the one number there is; with no finite range, no number.
    EXPECT_EQ(RandomReal(2.5, 2.5), 2.5);
    EXPECT_EQ(RandomReal(-DBL_MAX, -DBL_MAX), -DBL_MAX);
    const struct {
        double low, high;
    } none[] = {{0, kInfinity}, {-kInfinity, 0}, {-kInfinity, kInfinity}, {kInfinity, kInfinity}, {kNaN, 1}, {0, kNaN}};
    for (const auto &c : none) EXPECT_TRUE(std::isnan(RandomReal(c.low, c.high))) << c.low << " to " << c.high;
}

TEST(Random, ChancesOfNoneAndAllAreNeverAndAlways) {
    SetRandomSeed(5);
    for (int i = 0; i < 5000; ++i) {
        ASSERT_FALSE(RandomChance(0));
        ASSERT_TRUE(RandomChance(1));
    }
}

TEST(Random, ErrorsSayWhichCallAndWhy) {
    const struct {
        const char *what;
        std::function<void()> call;
        const char *error;
    } cases[] = {
        {"RandomInteger(2, 1)", [] { RandomInteger(2, 1); }, "RandomInteger: low is greater than high"},
        {"RandomInteger(INT_MAX, INT_MIN)", [] { RandomInteger(INT_MAX, INT_MIN); }, "RandomInteger: low is greater than high"},
        {"RandomReal(1, 0.5)", [] { RandomReal(1, 0.5); }, "RandomReal: low is greater than high"},
        {"RandomReal(inf, 0)", [] { RandomReal(kInfinity, 0); }, "RandomReal: low is greater than high"},
        {"RandomChance(-0.01)", [] { RandomChance(-0.01); }, "RandomChance: probability must be between 0 and 1"},
        {"RandomChance(1.0001)", [] { RandomChance(1.0001); }, "RandomChance: probability must be between 0 and 1"},
        {"RandomChance(50)", [] { RandomChance(50); }, "RandomChance: probability must be between 0 and 1"},
        {"RandomChance(nan)", [] { RandomChance(kNaN); }, "RandomChance: probability must be between 0 and 1"},
    };
    for (const auto &c : cases) EXPECT_EQ(ErrorOf(c.call), c.error) << c.what;
}

// The generator is the whole program's: threads that draw and seed at once share it without a
// race (the ThreadSanitizer build says so) and take numbers of their ranges.
TEST(Random, ThreadsDrawFromOneGenerator) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 20000; ++i) {
                if (t == 0 && i % 1000 == 0) SetRandomSeed(i);
                const int n = RandomInteger(-5, 5);
                const double r = RandomReal(0, 1);
                if (n < -5 || n > 5 || !(r >= 0 && r < 1)) ADD_FAILURE() << n << " " << r;
            }
        });
    }
    for (std::thread &thread : threads) thread.join();
}

}  // namespace
