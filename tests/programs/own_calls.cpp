// SPDX-License-Identifier: Zlib
// A student's own DrawRectangle, RandomInteger and GetElapsedTime (classic exercises), beside the
// library's DrawCircle, RandomReal and Pause: the program links, and its own are the ones called.
#include <iostream>
#include <vantry.h>

namespace {
int ownCalls = 0;
}

void DrawRectangle(double, double) {
    ++ownCalls;
}

int RandomInteger(int low, int) {
    ++ownCalls;
    return low;
}

double GetElapsedTime() {
    ++ownCalls;
    return -1;
}

int Main() {
    InitGraphics();
    DrawRectangle(1, 1);
    DrawCircle(0.5);
    SetRandomSeed(3);
    const double real = RandomReal(0, 1);
    const int whole = RandomInteger(5, 9);
    Pause(0.1);
    const double time = GetElapsedTime();
    std::cout << "own calls " << ownCalls << ", RandomInteger " << whole << ", GetElapsedTime " << time
              << ", RandomReal in range " << (real >= 0 && real < 1) << std::endl;
    return ownCalls == 3 && whole == 5 && time == -1 && real >= 0 && real < 1 ? 0 : 1;
}
