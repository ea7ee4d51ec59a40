// SPDX-License-Identifier: Zlib
// Number conversion speed: each library function beside a fresh string stream per call, as a
// plain implementation would do it, and beside bare to_chars/from_chars as the floor.
// All run over the same fixed pseudo-random inputs, one conversion per iteration.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <vantry/strings.h>

namespace {

constexpr std::size_t kInputs = 4096;  // A power of two, so picking the next input is a mask.

// Ints of every length from 1 to 10 digits, half of them negative.
const std::vector<int> &Ints() {
    static const std::vector<int> ints = [] {
        std::mt19937_64 random(7);
        std::vector<int> values;
        for (std::size_t i = 0; i < kInputs; ++i) {
            std::int64_t magnitude = static_cast<std::int64_t>(random() % 2147483648u);
            for (int drop = static_cast<int>(random() % 10); drop > 0; --drop) magnitude /= 10;
            values.push_back(static_cast<int>(random() % 2 ? -magnitude : magnitude));
        }
        return values;
    }();
    return ints;
}

// Doubles from 1e-10 to 1e10, so both the fixed and the scientific form come up.
const std::vector<double> &Doubles() {
    static const std::vector<double> doubles = [] {
        std::mt19937_64 random(11);
        std::uniform_real_distribution<double> mantissa(1.0, 10.0);
        std::vector<double> values;
        for (std::size_t i = 0; i < kInputs; ++i) {
            double d = mantissa(random) * std::pow(10.0, static_cast<int>(random() % 21) - 10);
            values.push_back(random() % 2 ? -d : d);
        }
        return values;
    }();
    return doubles;
}

// The inputs as the library writes them: what a program would read back.
const std::vector<std::string> &IntTexts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> values;
        for (int n : Ints()) values.push_back(IntegerToString(n));
        return values;
    }();
    return texts;
}

const std::vector<std::string> &DoubleTexts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> values;
        for (double d : Doubles()) values.push_back(RealToString(d));
        return values;
    }();
    return texts;
}

// Runs convert on one input after another and counts one item per call.
template <typename Input, typename Convert>
void Run(benchmark::State &state, const std::vector<Input> &inputs, Convert convert) {
    std::size_t i = 0;
    for (auto _ : state) {
        auto result = convert(inputs[i]);
        benchmark::DoNotOptimize(result);
        i = (i + 1) & (kInputs - 1);
    }
    state.SetItemsProcessed(state.iterations());
}

// --- Numbers to text ----------------------------------------------------------------------

void BM_IntegerToString(benchmark::State &state) {
    Run(state, Ints(), [](int n) { return IntegerToString(n); });
}

void BM_IntToString_ostringstream(benchmark::State &state) {
    Run(state, Ints(), [](int n) {
        std::ostringstream out;
        out << n;
        return out.str();
    });
}

void BM_IntToString_to_chars(benchmark::State &state) {
    Run(state, Ints(), [](int n) {
        char buffer[16];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, n);
        return std::string(buffer, result.ptr);
    });
}

void BM_RealToString(benchmark::State &state) {
    Run(state, Doubles(), [](double d) { return RealToString(d); });
}

void BM_RealToString_ostringstream(benchmark::State &state) {
    Run(state, Doubles(), [](double d) {
        std::ostringstream out;
        out << d;
        return out.str();
    });
}

void BM_RealToString_to_chars(benchmark::State &state) {
    Run(state, Doubles(), [](double d) {
        char buffer[32];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::general, 6);
        return std::string(buffer, result.ptr);
    });
}

// --- Text to numbers ----------------------------------------------------------------------

void BM_StringToInteger(benchmark::State &state) {
    Run(state, IntTexts(), [](const std::string &text) { return StringToInteger(text); });
}

void BM_StringToInt_istringstream(benchmark::State &state) {
    Run(state, IntTexts(), [](const std::string &text) {
        std::istringstream in(text);
        int n = 0;
        char extra;
        bool legal = in >> n && !(in >> extra);
        return legal ? n : -1;
    });
}

void BM_StringToInt_from_chars(benchmark::State &state) {
    Run(state, IntTexts(), [](const std::string &text) {
        int n = 0;
        std::from_chars(text.data(), text.data() + text.size(), n);
        return n;
    });
}

void BM_StringToReal(benchmark::State &state) {
    Run(state, DoubleTexts(), [](const std::string &text) { return StringToReal(text); });
}

void BM_StringToReal_istringstream(benchmark::State &state) {
    Run(state, DoubleTexts(), [](const std::string &text) {
        std::istringstream in(text);
        double d = 0;
        char extra;
        bool legal = in >> d && !(in >> extra);
        return legal ? d : -1.0;
    });
}

void BM_StringToReal_from_chars(benchmark::State &state) {
    Run(state, DoubleTexts(), [](const std::string &text) {
        double d = 0;
        std::from_chars(text.data(), text.data() + text.size(), d);
        return d;
    });
}

}  // namespace

BENCHMARK(BM_IntegerToString);
BENCHMARK(BM_IntToString_ostringstream);
BENCHMARK(BM_IntToString_to_chars);
BENCHMARK(BM_RealToString);
BENCHMARK(BM_RealToString_ostringstream);
BENCHMARK(BM_RealToString_to_chars);
BENCHMARK(BM_StringToInteger);
BENCHMARK(BM_StringToInt_istringstream);
BENCHMARK(BM_StringToInt_from_chars);
BENCHMARK(BM_StringToReal);
BENCHMARK(BM_StringToReal_istringstream);
BENCHMARK(BM_StringToReal_from_chars);
