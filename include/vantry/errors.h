// SPDX-License-Identifier: Zlib
// vantry/errors.h: how Vantry reports a mistake, and the Main your program defines.
//
// Every misuse of the library stops your program with one line, "Error: " and a message,
// shown in the console's error color. Nothing else in Vantry prints an error.
#pragma once

#include <exception>
#include <string>

// --- Your program ---------------------------------------------------------------------------
int Main();  // You write this: Vantry calls it once; its result does not end up anywhere.

// --- Reporting a mistake ----------------------------------------------------------------------
[[noreturn]] void Error(std::string msg);  // Stops your program with "Error: " + msg. Never returns.

// What Error throws. You rarely need it, unless you want to catch a library error yourself.
class ErrorException : public std::exception {
public:
    ErrorException(std::string msg);       // Keeps a copy of msg.
    ~ErrorException() noexcept override;
    virtual std::string getMessage();      // The message given to Error (what() is not it).

private:
    std::string msg;
};
