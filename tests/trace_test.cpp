// SPDX-License-Identifier: Zlib
// The reports' at-lines: which sources are the student's, how a frame is written, where a throw
// happened, and what a failed check says. This file stands for a student's source: it is built
// with debug information, and lies outside the library's folders.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vantry/checks.h>

#include "errors/trace.h"

namespace {

using vantry::trace::AtLine;
using vantry::trace::IsStudentSource;

TEST(Trace, StudentSourcesAreNeitherInstalledNorTheLibrarys) {
    const std::string root = VANTRY_TEST_SOURCE_ROOT;
    const struct {
        std::string file;
        bool student;
    } cases[] = {
        {"/home/ada/marks/main.cpp", true},
        {"main.cpp", true},  // compiled by a relative name
        {root + "/tests/faults/index.cpp", true},
        {root + "/docs/examples/trouble-index.cpp", true},
        {root + "/student/narcissism.cpp", true},
        {root + "/errors/checks.cpp", false},
        {root + "/shell/crash.cpp", false},
        {root + "/include/vantry/checks.h", false},
        {root + "/graphics/services/qt/qt_surface.cpp", false},
        {root + "errors/checks.cpp", true},  // a neighbouring folder whose name starts the same
        {"/usr/include/c++/12/bits/stl_vector.h", false},
        {"/usr/include/vantry/checks.h", false},
        {"/opt/vantry/include/vantry/checks.h", false},  // installed with another prefix
        {"/home/ada/vantry-0.1/include/vantry.h", false},
        {"/home/ada/vantry/main.cpp", true},
        {"<built-in>", false},
        {"", false},
    };
    for (const auto &c : cases) EXPECT_EQ(IsStudentSource(c.file), c.student) << c.file;
}

TEST(Trace, AnAtLineNamesTheFileAndTheFunctionWithoutParameters) {
    const struct {
        const char *file;
        int line;
        const char *function, *written;
    } cases[] = {
        {"/home/ada/main.cpp", 7, "Main()", "  at main.cpp:7 in Main\n"},
        {"main.cpp", 12, "Sum(std::vector<int, std::allocator<int> > const&)", "  at main.cpp:12 in Sum\n"},
        {"/a/b/board.cpp", 3, "Board::draw(int) const", "  at board.cpp:3 in Board::draw\n"},
        {"x.cpp", 4, "int Largest<int>(std::vector<int, std::allocator<int> > const&)",
         "  at x.cpp:4 in Largest<int>\n"},
        {"x.cpp", 5, "Main()::{lambda(int)#1}::operator()(int) const",
         "  at x.cpp:5 in Main()::{lambda(int)#1}::operator()\n"},
        {"x.cpp", 6, "Grid::operator()(int, int)", "  at x.cpp:6 in Grid::operator()\n"},
        {"x.cpp", 8, "Main", "  at x.cpp:8 in Main\n"},  // a plain name, as C has
        {"x.cpp", 9, "", "  at x.cpp:9\n"},
    };
    for (const auto &c : cases) EXPECT_EQ(AtLine(c.file, c.line, c.function), c.written) << c.function;
}

int throwLine = 0;

[[gnu::noinline]] int Parse(const std::string &text) {
    throwLine = __LINE__ + 1;
    if (text != "7") throw std::invalid_argument("not seven: " + text);
    return 7;
}

TEST(Trace, AThrowIsFoundWhereItWasThrownFrom) {
    std::string where;
    try {
        Parse("eight");
    } catch (const std::invalid_argument &) {
        where = vantry::trace::WhereThrown(vantry::trace::CurrentThrown());
    }
    EXPECT_EQ(where.substr(0, where.find('\n') + 1), "  at trace_test.cpp:" + std::to_string(throwLine) + " in Parse\n")
        << where;
}

TEST(Trace, AnotherThrowSinceIsNotTakenForIt) {
    std::string where;
    try {
        Parse("eight");
    } catch (const std::invalid_argument &) {
        try {
            throw 1;  // handled inside the handler: the first exception's stack is gone from the record
        } catch (int) {
        }
        where = vantry::trace::WhereThrown(vantry::trace::CurrentThrown());
    }
    EXPECT_EQ(where, "");
}

// A failed check stops the program with the reason on standard error, where no host reports it.
// The functions are __PRETTY_FUNCTION__ as the standard library's checks give it.
constexpr const char *kVectorIndex =
    "constexpr std::vector<_Tp, _Alloc>::reference std::vector<_Tp, _Alloc>::operator[](size_type) [with _Tp = int]";
constexpr const char *kStringIndex =
    "constexpr std::__cxx11::basic_string<_CharT, _Traits, _Alloc>::reference "
    "std::__cxx11::basic_string<_CharT, _Traits, _Alloc>::operator[](size_type) [with _CharT = char]";
constexpr const char *kVectorFront =
    "constexpr std::vector<_Tp, _Alloc>::reference std::vector<_Tp, _Alloc>::front() [with _Tp = int]";

TEST(TraceDeathTest, AFailedCheckSaysWhatWasWrong) {
    const struct {
        void (*fault)();
        const char *reason;
    } cases[] = {
        {[] { vantry::checks::IndexOutOfRange(3, 3, kVectorIndex); },
         "index 3 is out of range for a std::vector of size 3"},
        {[] { vantry::checks::IndexOutOfRange(9, 4, kStringIndex); },
         "index 9 is out of range for a std::string of size 4"},
        {[] { vantry::checks::IndexOutOfRange(5, 2, "T& Mine<T>::get(int)"); },
         "index 5 is out of range for a container of size 2"},
        {[] { vantry::checks::CheckFailed("!this->empty()", kVectorFront); }, "front\\(\\) of an empty std::vector"},
        {[] { vantry::checks::CheckFailed("__p != nullptr", "void std::thing(int*)"); },
         "a check of the standard library failed: __p != nullptr, in thing"},
    };
    for (const auto &c : cases) EXPECT_DEATH(c.fault(), c.reason);
}

}  // namespace
