// SPDX-License-Identifier: Zlib
// Fibonacci without its base case: the calls never end.
#include <iostream>
#include <vantry.h>

long Fibonacci(int n) {
    return Fibonacci(n - 1) + Fibonacci(n - 2);
}

int Main() {
    std::cout << "fib(10) = " << Fibonacci(10) << std::endl;
    return 0;
}
