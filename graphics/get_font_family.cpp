// SPDX-License-Identifier: Zlib
// GetFontFamily, in a file of its own as every call a student may also write: a program's own
// GetFontFamily is the one linked.
// May use: common/, errors/, strings/, the framework and graphics/services/; never console/ or sound/.
#include <vantry/graphics.h>

#include "graphics/bracket.h"
#include "graphics/state.h"

using namespace vantry::gfx;

std::string GetFontFamily() {
    InitCheck();
    DrawingBracket bracket;
    PrepareToDrawText(bracket);
    Surface *buffer = bracket.surface();
    return buffer ? buffer->fontFamily() : std::string();
}
