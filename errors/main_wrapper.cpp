// SPDX-License-Identifier: Zlib
// mainWrapper: runs the student's Main and reports a library error as one line on std::cerr,
// with the lines of the program's that called the library after it.
// May use: the standard library only.
#include "errors/main_wrapper.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <typeinfo>
#include <vantry/errors.h>

#include "errors/trace.h"

namespace vantry {

namespace {

void (*afterMain)() = nullptr;  // Set once, before Main runs.

}  // namespace

int mainWrapper() {
    try {
        const int result = Main();
        if (afterMain) afterMain();
        return result;
    } catch (ErrorException &ex) {
        std::cerr << "Error: " << ex.getMessage() << std::endl;
        // Then where the program called the library, when its debug information says.
        std::cerr << trace::WhereThrown(trace::CurrentThrown()) << std::flush;
        return 1;
    }
}

void RunAfterMain(void (*action)()) {
    afterMain = action;
}

namespace {

std::string Demangled(const char *name) {
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                               &std::free);
    return status == 0 && readable ? readable.get() : name;
}

}  // namespace

std::string DescribeCurrentException() {
    const std::type_info *type = abi::__cxa_current_exception_type();
    const std::string name = type ? Demangled(type->name()) : "an unknown exception";
    try {
        throw;
    } catch (const std::exception &exception) {
        try {
            return name + ": " + exception.what();
        } catch (...) {
            return name;
        }
    } catch (const char *text) {
        // throw "..." and throw std::string(...): the text, under the names students write.
        return std::string("const char*: ") + (text ? text : "(null)");
    } catch (const std::string &text) {
        return "std::string: " + text;
    } catch (...) {
        return name;
    }
}

}  // namespace vantry
