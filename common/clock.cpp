// SPDX-License-Identifier: Zlib
// Real time from a steady clock; virtual time as whole nanoseconds in an atomic, so it adds up
// exactly the same way on every run.
// May use: the standard library only.
#include "common/clock.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace vantry::clock {
namespace {

using Steady = std::chrono::steady_clock;

const Steady::time_point start = Steady::now();
std::atomic<bool> isVirtual{false};
std::atomic<std::int64_t> virtualNanoseconds{0};

// Past about 292 years the nanoseconds would overflow: such a time is as good as forever.
constexpr double kLongestSeconds = 9.0e9;

// How many readings in a row may find a virtual clock unmoved before it moves on, and how far.
constexpr int kIdleReadings = 1000;
constexpr std::int64_t kIdleStepNanoseconds = 1'000'000;
// The virtual time the last reading found, and how many readings in a row found it.
std::atomic<std::int64_t> lastReading{-1};
std::atomic<int> idleReadings{0};

std::int64_t Nanoseconds(double seconds) {
    if (!(seconds > 0)) return 0;
    return std::int64_t(std::llround(std::fmin(seconds, kLongestSeconds) * 1e9));
}

}  // namespace

void UseVirtualTime() {
    isVirtual = true;
}

bool IsVirtual() {
    return isVirtual;
}

double Now() {
    if (isVirtual) return double(virtualNanoseconds.load()) / 1e9;
    return std::chrono::duration<double>(Steady::now() - start).count();
}

double ReadByProgram() {
    if (!isVirtual) return Now();
    std::int64_t now = virtualNanoseconds.load();
    if (lastReading.exchange(now) != now) {
        idleReadings = 0;
    } else if (++idleReadings >= kIdleReadings) {
        idleReadings = 0;
        now = virtualNanoseconds += kIdleStepNanoseconds;
        lastReading = now;
    }
    return double(now) / 1e9;
}

void WaitUntil(double seconds) {
    const std::int64_t target = Nanoseconds(seconds);
    if (isVirtual) {
        std::int64_t now = virtualNanoseconds.load();
        while (now < target && !virtualNanoseconds.compare_exchange_weak(now, target)) {
        }
        return;
    }
    std::this_thread::sleep_until(start + std::chrono::nanoseconds(target));
}

void Advance(double seconds) {
    if (isVirtual) virtualNanoseconds += Nanoseconds(seconds);
}

}  // namespace vantry::clock
