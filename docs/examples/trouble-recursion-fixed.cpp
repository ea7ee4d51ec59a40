#include <iostream>
#include <vantry.h>

// The nth number of 0, 1, 1, 2, 3, 5, 8, ...
long Fibonacci(int n) {
    if (n < 2) return n;  // where the calls stop
    return Fibonacci(n - 1) + Fibonacci(n - 2);
}

int Main() {
    std::cout << "Counting..." << std::endl;
    long f = Fibonacci(10);
    std::cout << "fib(10) = " << f << std::endl;
    return 0;
}
