// SPDX-License-Identifier: Zlib
// The program the app hosts: prints the first 25 narcissistic numbers, the positive numbers
// that equal the sum of their own digits each raised to the number of digits.
// May use: the public headers only.
#include <iomanip>
#include <iostream>
#include <string>
#include <vantry.h>

const int kNumToFind = 25;

void introduce();
void printNarcisstisticNumbers();
bool isNarcissistic(int n);
int pow(int base, int exp);

int Main() {
    introduce();
    printNarcisstisticNumbers();
    return 0;
}

void introduce() {
    std::cout << "Here's a great little program that prints out the first " << kNumToFind
              << " narcissistic numbers." << std::endl
              << std::endl;
}

void printNarcisstisticNumbers() {
    int numFound = 0;
    int n = 1;
    while (numFound < kNumToFind) {
        if (isNarcissistic(n)) {
            numFound++;
            std::cout << std::setw(2) << numFound << ".) " << n << std::endl;
        }
        n++;
    }
}

bool isNarcissistic(int n) {
    int original = n;
    int sum = 0;
    int numDigits = IntegerToString(n).length();
    while (n > 0) {
        sum += pow(n % 10, numDigits);
        n /= 10;
    }
    return sum == original;
}

// Integer power, kept apart from the floating-point pow of the C library.
int pow(int base, int exp) {
    int ans = 1;
    for (int i = 0; i < exp; i++) {
        ans *= base;
    }
    return ans;
}
