// SPDX-License-Identifier: Zlib
// The narcissistic listing with std::to_chars counting the digits: the floor the hosted
// listing is measured against. The student program's functions, one for one, with no library.
#include <charconv>
#include <iomanip>
#include <iostream>

const int kNumToFind = 25;

void introduce();
void printNarcisstisticNumbers();
bool isNarcissistic(int n);
int pow(int base, int exp);

int main() {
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
    char digits[16];
    int numDigits = int(std::to_chars(digits, digits + sizeof digits, n).ptr - digits);
    while (n > 0) {
        sum += pow(n % 10, numDigits);
        n /= 10;
    }
    return sum == original;
}

int pow(int base, int exp) {
    int ans = 1;
    for (int i = 0; i < exp; i++) {
        ans *= base;
    }
    return ans;
}
