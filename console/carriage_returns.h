// SPDX-License-Identifier: Zlib
// Output that rewrites one line in place, folded before it reaches the console's document: a
// progress counter that writes "\r" and its figure thousands of times a read shows the same line
// after one edit as after thousands, and the console stays quick to answer the keyboard.
// May use: common/, errors/, strings/ and the framework (console/framework/); never graphics/ or sound/.
#pragma once

#include <string>

namespace vantry::console {

// The same output with each stretch of rewrites of the line folded: from a carriage return, the
// plain characters and carriage returns that follow become one return and what the line then
// shows, and one more return and the characters up to where the last rewrite stopped, if it
// stopped short of the end. The line looks the same afterwards, the same characters of it are
// the output's, and the next output goes on from the same place. A line feed or any other
// control character ends a stretch: what it does may reach beyond the line.
std::u16string FoldCarriageReturns(std::u16string text);

}  // namespace vantry::console
