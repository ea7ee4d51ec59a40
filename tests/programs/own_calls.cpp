// SPDX-License-Identifier: Zlib
// A student's own DrawRectangle, SetPenWidth, RandomInteger and GetElapsedTime (classic exercises),
// beside the library's DrawCircle, GetPenWidth, RandomReal and Pause: the program links, and its
// own are the ones called.
#include <iostream>
#include <vantry.h>

namespace {
int ownCalls = 0;
}

void DrawRectangle(double, double) {
    ++ownCalls;
}

void SetPenWidth(int) {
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
    SetPenWidth(4);
    const int width = GetPenWidth();  // The library's, which the program's SetPenWidth never set.
    SetRandomSeed(3);
    const double real = RandomReal(0, 1);
    const int whole = RandomInteger(5, 9);
    Pause(0.1);
    const double time = GetElapsedTime();
    std::cout << "own calls " << ownCalls << ", GetPenWidth " << width << ", RandomInteger " << whole << ", GetElapsedTime " << time
              << ", RandomReal in range " << (real >= 0 && real < 1) << std::endl;
    return ownCalls == 4 && width == 1 && whole == 5 && time == -1 && real >= 0 && real < 1 ? 0 : 1;
}
