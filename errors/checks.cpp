// SPDX-License-Identifier: Zlib
// A failed check of the standard library's (vantry/checks.h) or a failed assert of the
// program's: the reason, in words, for the crash report, then abort as the check would have.
// May use: the standard library and the C library.
#include <vantry/checks.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "errors/trace.h"

namespace vantry::checks {
namespace {

// What the failed check is a member of, as a student writes it.
std::string_view ContainerOf(std::string_view function) {
    constexpr std::pair<std::string_view, std::string_view> kContainers[] = {
        {"basic_string_view<", "std::string_view"}, {"basic_string<", "std::string"}, {"std::vector<", "std::vector"},
        {"std::array<", "std::array"},              {"std::deque<", "std::deque"},    {"std::span<", "std::span"},
        {"std::optional", "std::optional"},         {"_Optional_", "std::optional"},  {"std::list<", "std::list"},
        {"std::unique_ptr<", "std::unique_ptr"},    {"std::shared_ptr<", "std::shared_ptr"}};
    // The class the function is a member of comes before its name, after its return type.
    const size_t parameters = function.find('(');
    const std::string_view head = function.substr(0, parameters);
    size_t best = std::string_view::npos;
    std::string_view found;
    for (const auto &[marker, name] : kContainers) {
        const size_t at = head.rfind(marker);
        if (at != std::string_view::npos && (best == std::string_view::npos || at > best)) {
            best = at;
            found = name;
        }
    }
    return found;
}

// "front" from "... std::vector<_Tp, _Alloc>::front() [with ...]".
std::string_view MemberOf(std::string_view function) {
    std::string_view head = function.substr(0, function.find('('));
    const size_t colons = head.rfind("::");
    return colons == std::string_view::npos ? head : head.substr(colons + 2);
}

[[noreturn]] void Stop(const char *reason) {
    trace::SetStopReason(reason);
    std::abort();
}

}  // namespace

void IndexOutOfRange(unsigned long long index, unsigned long long size, const char *function) noexcept {
    const std::string_view container = ContainerOf(function);
    char reason[256];
    const std::string_view what = container.empty() ? std::string_view("container") : container;
    std::snprintf(reason, sizeof reason, "index %llu is out of range for a %.*s of size %llu", index, int(what.size()),
                  what.data(), size);
    Stop(reason);
}

void CheckFailed(const char *condition, const char *function) noexcept {
    const std::string_view container = ContainerOf(function);
    const std::string_view member = MemberOf(function);
    const std::string_view check = condition;
    char reason[512];
    if (check == "!this->empty()" && !container.empty()) {
        std::snprintf(reason, sizeof reason, "%.*s() of an empty %.*s", int(member.size()), member.data(),
                      int(container.size()), container.data());
    } else if (check == "this->_M_is_engaged()") {
        std::snprintf(reason, sizeof reason, "the value of an empty std::optional was used");
    } else if (check == "get() != pointer()" || check == "_M_get() != nullptr") {
        std::snprintf(reason, sizeof reason, "a null %.*s was dereferenced", int(container.size()),
                      container.empty() ? "smart pointer" : container.data());
    } else {
        std::snprintf(reason, sizeof reason, "a check of the standard library failed: %s, in %.*s", condition,
                      int(member.size()), member.data());
    }
    Stop(reason);
}

}  // namespace vantry::checks

// A division of whole numbers by zero, which the compiler checks for before each division
// (-fsanitize=integer-divide-by-zero, with these calls in place of its run-time library's): said
// as what it is, then the program ends as the processor would have ended it, by SIGFPE. Left to
// the processor, a division whose dividend the optimiser knows to be 0 would give 0 instead.
// The compiler declares these calls itself, with untyped arguments: the check's source location
// and type, then the two operands, each an integer held in the pointer's bits.
extern "C" {
[[noreturn]] void __ubsan_handle_divrem_overflow_abort(void *, void *, void *divisor) noexcept {
    vantry::trace::SetStopReason(divisor == nullptr
                                     ? "integer division by zero"
                                     : "integer overflow in a division (the lowest number divided by -1)");
    std::raise(SIGFPE);
    std::abort();  // Only if SIGFPE is ignored.
}

// Built to go on after the report: this library never goes on.
void __ubsan_handle_divrem_overflow(void *check, void *dividend, void *divisor) noexcept {
    __ubsan_handle_divrem_overflow_abort(check, dividend, divisor);
}
}

// The program's failed assert(): said the same way, without the C library's own line.
extern "C" [[noreturn]] void __assert_fail(const char *assertion, const char *, unsigned int, const char *) noexcept {
    char reason[512];
    std::snprintf(reason, sizeof reason, "assertion failed: %s", assertion);
    vantry::checks::Stop(reason);
}
