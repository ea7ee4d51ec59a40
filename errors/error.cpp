// SPDX-License-Identifier: Zlib
// The library's one error type and the one way to raise it. Every misuse of the library ends
// up here; mainWrapper turns the exception into the "Error: " line.
// May use: the standard library only.
#include <vantry/errors.h>

#include <utility>

ErrorException::ErrorException(std::string msg) : msg(std::move(msg)) {}

ErrorException::~ErrorException() noexcept = default;

std::string ErrorException::getMessage() {
    return msg;
}

void Error(std::string msg) {
    throw ErrorException(std::move(msg));
}
