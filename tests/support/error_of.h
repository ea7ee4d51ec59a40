// SPDX-License-Identifier: Zlib
// For tests: the message a library call reports, or "(no error)" when it returns.
#pragma once

#include <functional>
#include <string>
#include <vantry/errors.h>

inline std::string ErrorOf(const std::function<void()> &call) {
    try {
        call();
    } catch (ErrorException &e) {
        return e.getMessage();
    }
    return "(no error)";
}
