// SPDX-License-Identifier: Zlib
// Saving and restoring the drawing state: the pen's position, the text settings, the erase mode,
// the pen color, its width and smoothing, kept on a stack of records. Plain data over state.h.
// May use: common/, errors/, strings/, the framework and graphics/services/; never console/ or sound/.
#include <vantry/errors.h>
#include <vantry/graphics.h>

#include "graphics/state.h"

namespace vantry::gfx {

struct graphicsStateT {
    double penX, penY;
    std::string font;
    int size, style;
    bool erase;
    colorEntryT color;
    int penWidth;
    bool smoothing;
    graphicsStateT *link;
};

}  // namespace vantry::gfx

using namespace vantry::gfx;

void SaveGraphicsState() {
    InitCheck();
    student.stateStack = new graphicsStateT{student.cx, student.cy, student.textFont, student.pointSize, student.textStyle, student.eraseMode, student.penColor,
                                           student.penWidth, student.smoothing, student.stateStack};
}

void RestoreGraphicsState() {
    InitCheck();
    if (!student.stateStack) Error("RestoreGraphicsState called before SaveGraphicsState");
    graphicsStateT *saved = student.stateStack;
    // The color comes back as it was kept, intensities and name, even if that name has been
    // defined again since.
    student.cx = saved->penX;
    student.cy = saved->penY;
    student.textFont = saved->font;
    student.pointSize = saved->size;
    student.textStyle = saved->style;
    student.eraseMode = saved->erase;
    student.penColor = saved->color;
    student.penWidth = saved->penWidth;
    student.smoothing = saved->smoothing;
    student.stateStack = saved->link;
    delete saved;
}
