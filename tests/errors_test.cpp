// SPDX-License-Identifier: Zlib
// The error type and mainWrapper: what reaches std::cerr, what mainWrapper returns, and what
// it lets through. Main is supplied here and does whatever the current test asks of it.
#include <functional>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>
#include <vantry.h>

#include "errors/main_wrapper.h"

namespace {

// Main forwards to this, so a test picks what mainWrapper will run by assigning a lambda here
// before calling it.
std::function<int()> mainBody = [] { return 0; };

// Captures std::cout and std::cerr into one transcript, so the order of the two shows.
class WrapperTest : public ::testing::Test {
protected:
    // Tests read errors for the error text alone. The ordering test points std::cerr at transcript
    // instead.
    void SetUp() override {
        oldOut = std::cout.rdbuf(transcript.rdbuf());
        oldErr = std::cerr.rdbuf(errors.rdbuf());
    }
    void TearDown() override {
        // The original buffers must go back before the string streams are destroyed, or the global
        // streams would keep dangling pointers.
        std::cout.rdbuf(oldOut);
        std::cerr.rdbuf(oldErr);
        // Drops lambdas that captured a test's locals by reference.
        mainBody = [] { return 0; };
    }
    std::ostringstream transcript, errors;
    std::streambuf *oldOut = nullptr, *oldErr = nullptr;
};

class LoudError : public ErrorException {
public:
    // The base message differs from the override, so the printed text shows which one was used.
    LoudError() : ErrorException("quiet") {}
    std::string getMessage() override { return "LOUD"; }
};

}  // namespace

int Main() {
    return mainBody();
}

TEST_F(WrapperTest, ReturnsMainsResultAndPrintsNothing) {
    // 1 is also what a reported error yields, so only the empty error output tells the two apart.
    for (int result : {0, 1, 7, -3, 2147483647}) {
        mainBody = [result] { return result; };
        EXPECT_EQ(vantry::mainWrapper(), result);
    }
    EXPECT_EQ(errors.str(), "");
}

TEST_F(WrapperTest, ReportsErrorMessagesExactly) {
    // The explicit lengths keep the embedded nul: 3 + 1 + 6 = 10 characters, then 7 for the prefix
    // and 1 for the newline make 18.
    struct Case {
        std::string message, expected;
    } cases[] = {
        {"Cannot call Pause() with a negative value", "Error: Cannot call Pause() with a negative value\n"},
        {"", "Error: \n"},
        {"two\nlines\n", "Error: two\nlines\n\n"},
        {std::string("nul\0inside", 10), std::string("Error: nul\0inside\n", 18)},
    };
    for (const Case &c : cases) {
        errors.str("");
        // Without the int return type the lambda would deduce void, which std::function<int()>
        // rejects.
        mainBody = [&c]() -> int { Error(c.message); };
        EXPECT_EQ(vantry::mainWrapper(), 1);
        EXPECT_EQ(errors.str(), c.expected);
    }
}

TEST_F(WrapperTest, HonoursAnOverriddenGetMessage) {
    mainBody = []() -> int { throw LoudError(); };
    EXPECT_EQ(vantry::mainWrapper(), 1);
    EXPECT_EQ(errors.str(), "Error: LOUD\n");
}

TEST_F(WrapperTest, LetsOtherExceptionsThroughSilently) {
    mainBody = []() -> int { throw std::out_of_range("index"); };
    EXPECT_THROW(vantry::mainWrapper(), std::out_of_range);
    // An int has no std::exception base, so a handler for that type would not cover this case.
    mainBody = []() -> int { throw 42; };
    EXPECT_THROW(vantry::mainWrapper(), int);
    EXPECT_EQ(errors.str(), "");
}

TEST_F(WrapperTest, OutputBeforeTheErrorStaysBeforeIt) {
    // One buffer for both streams: the error line must follow what Main wrote.
    std::cerr.rdbuf(transcript.rdbuf());
    mainBody = []() -> int {
        // The unfinished line shows that no newline is inserted before the error.
        std::cout << "first line" << std::endl << "half a line ";
        Error("stop");
    };
    EXPECT_EQ(vantry::mainWrapper(), 1);
    EXPECT_EQ(transcript.str(), "first line\nhalf a line Error: stop\n");
}

TEST(ErrorException, MessageComesOnlyFromGetMessage) {
    try {
        Error("the message");
        // Reached only if Error returns instead of throwing.
        FAIL() << "Error returned";
    } catch (ErrorException &ex) {
        EXPECT_EQ(ex.getMessage(), "the message");
        EXPECT_STRNE(ex.what(), "the message");
        ErrorException copy = ex;
        EXPECT_EQ(copy.getMessage(), "the message");
    }
}

TEST(ErrorException, ErrorCopiesItsArgument) {
    std::string msg = "original";
    try {
        Error(msg);
    } catch (ErrorException &ex) {
        // An exception that merely referred to msg would now report the new text.
        msg = "changed";
        EXPECT_EQ(ex.getMessage(), "original");
    }
}
