// SPDX-License-Identifier: Zlib
// Finding text in the transcript: the next or the previous place a text occurs from where the
// selection is, round past either end.
// May use: the standard library and the framework's plain types (console/framework/).
#pragma once

#include <string_view>

#include "console/framework/framework_ui.h"

namespace vantry::console {

// Where `wanted` occurs next in `text` from the selection `from`: forward, the first occurrence
// that starts after the selection's start (at it, when nothing is selected), else the first in
// the text; backward, the last that starts before the selection's start, else the last in the
// text. So the same search again moves on, one character at least, and a lone occurrence is found
// again. {fw::kNotFound, 0} when wanted is empty or nowhere in the text. Code units are compared
// as they are: fold both texts first to find them whatever their case.
fw::Range FindText(std::u16string_view text, std::u16string_view wanted, fw::Range from, bool forward);

}  // namespace vantry::console
