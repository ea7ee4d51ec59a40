// SPDX-License-Identifier: Zlib
// The student program's helpers, linked from the same object module the app uses.
#include <gtest/gtest.h>

// Checks both functions against fixed tables and a sweep of 1 to 100000, through hand-written
// declarations whose parameter types must match the linked definitions.
bool isNarcissistic(int n);
int pow(int base, int exp);

// An exponent of zero or below is expected to give 1, even for base 0.
TEST(Narcissism, IntegerPower) {
    struct Case {
        int base, exp, expected;
    } cases[] = {
        {2, 10, 1024}, {7, 0, 1}, {0, 0, 1}, {-3, 0, 1}, {5, -2, 1}, {-2, 3, -8}, {9, 8, 43046721}, {10, 1, 10},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(pow(c.base, c.exp), c.expected) << c.base << "^" << c.exp;
    }
}

// The table must stay ascending, since one index walks it: at n = 153 it stands at 9, then moves
// on to 370.
TEST(Narcissism, RecognisesExactlyTheNarcissisticNumbers) {
    const int known[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 153, 370, 371, 407, 1634, 8208, 9474, 54748, 92727, 93084};
    int next = 0;
    for (int n = 1; n <= 100000; n++) {
        bool expected = next < int(std::size(known)) && known[next] == n;
        ASSERT_EQ(isNarcissistic(n), expected) << n;
        if (expected) next++;
    }
    // Fails if an entry was never reached, as one out of order or above 100000 would be.
    EXPECT_EQ(next, int(std::size(known)));
}

TEST(Narcissism, ZeroAndNegatives) {
    EXPECT_TRUE(isNarcissistic(0));   // The digit loop never runs: 0 == 0.
    EXPECT_FALSE(isNarcissistic(-1));
    EXPECT_FALSE(isNarcissistic(-153));
}
