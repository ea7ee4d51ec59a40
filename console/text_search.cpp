// SPDX-License-Identifier: Zlib
// FindText over std::u16string_view's own searches, once before the selection and once after it.
// May use: the standard library and the framework's plain types (console/framework/).
#include "console/text_search.h"

#include <algorithm>

namespace vantry::console {

fw::Range FindText(std::u16string_view text, std::u16string_view wanted, fw::Range from, bool forward) {
    constexpr fw::Range none{fw::kNotFound, 0};
    if (wanted.empty() || wanted.size() > text.size()) return none;
    const auto length = long(wanted.size());
    const long at = std::clamp(from.location, 0L, long(text.size()));
    std::size_t found;
    if (forward) {
        found = text.find(wanted, std::size_t(from.length > 0 ? at + 1 : at));
        if (found == std::u16string_view::npos) found = text.find(wanted);
    } else {
        found = at > 0 ? text.rfind(wanted, std::size_t(at - 1)) : std::u16string_view::npos;
        if (found == std::u16string_view::npos) found = text.rfind(wanted);
    }
    if (found == std::u16string_view::npos) return none;
    return {long(found), length};
}

}  // namespace vantry::console
