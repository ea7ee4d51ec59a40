// SPDX-License-Identifier: Zlib
// vantry/checks.h: the standard library's own checks, saying what went wrong. Student programs
// are built with it ahead of everything else (-include vantry/checks.h, with the checks on):
// `v[3]` of a three-element vector then stops the program with "index 3 is out of range for a
// std::vector of size 3" instead of a bare abort, and the like for strings, arrays, deques,
// string views and spans; any other failed check says which, and in what.
#pragma once

#if __has_include(<bits/c++config.h>)
#include <bits/c++config.h>
#include <cstddef>

namespace vantry::checks {

// A check's condition as the standard library writes it, to tell the kinds apart at compile time.
template <std::size_t N>
struct Condition {
    char text[N];
    constexpr Condition(const char (&condition)[N]) {
        for (std::size_t i = 0; i < N; ++i) text[i] = condition[i];
    }
    template <std::size_t M>
    constexpr bool is(const char (&other)[M]) const {
        if (M != N) return false;
        for (std::size_t i = 0; i < N; ++i) {
            if (text[i] != other[i]) return false;
        }
        return true;
    }
};

// `split ->* index < size` keeps both sides of an index check instead of comparing them.
struct Bounds {
    unsigned long long index, size;
};
template <class Index>
struct SplitIndex {
    Index index;
    template <class Size>
    constexpr Bounds operator<(const Size &size) const {
        return {static_cast<unsigned long long>(index), static_cast<unsigned long long>(size)};
    }
    template <class Size>
    constexpr Bounds operator<=(const Size &size) const {
        return {static_cast<unsigned long long>(index), static_cast<unsigned long long>(size)};
    }
};
struct Split {
    template <class Index>
    constexpr SplitIndex<Index> operator->*(const Index &index) const {
        return {index};
    }
};

// Stop the program, saying why; `function` is the check's __PRETTY_FUNCTION__.
[[noreturn]] void IndexOutOfRange(unsigned long long index, unsigned long long size, const char *function) noexcept;
[[noreturn]] void CheckFailed(const char *condition, const char *function) noexcept;

template <Condition condition>
constexpr bool IsIndexCheck() {
    return condition.is("__n < this->size()") || condition.is("__pos <= size()") ||
           condition.is("__pos < this->_M_len") || condition.is("__idx < size()");
}

// Only an index check's condition is taken apart; any other is never instantiated that way.
template <Condition condition, class Sides>
[[noreturn]] void Failed(const char *function, Sides sides) noexcept {
    if constexpr (IsIndexCheck<condition>()) {
        const Bounds bounds = sides(Split{});
        IndexOutOfRange(bounds.index, bounds.size, function);
    } else {
        CheckFailed(condition.text, function);
    }
}

}  // namespace vantry::checks

#undef __glibcxx_assert
#define __glibcxx_assert(condition)                                                                        \
    do {                                                                                                   \
        if (__builtin_expect(!bool(condition), false))                                                     \
            ::vantry::checks::Failed<#condition>(__PRETTY_FUNCTION__,                                      \
                                                 [&](auto split) { return split->*condition; });           \
    } while (false)
#endif
