// Saving and restoring the drawing state: the pen's position, the text settings, the erase mode
// and the pen color, kept on a stack of records. Plain data over state.h.
#include <vantry/errors.h>
#include <vantry/graphics.h>

#include "graphics/state.h"

namespace gfx {

struct graphicsStateT {
    double penX, penY;
    std::string font;
    int size, style;
    bool erase;
    colorEntryT color;
    graphicsStateT *link;
};

}  // namespace gfx

using namespace gfx;

void SaveGraphicsState() {
    InitCheck();
    stateStack = new graphicsStateT{cx, cy, textFont, pointSize, textStyle, eraseMode, penColor, stateStack};
}

void RestoreGraphicsState() {
    InitCheck();
    if (!stateStack) Error("RestoreGraphicsState called before SaveGraphicsState");
    graphicsStateT *saved = stateStack;
    // The color comes back as it was kept, intensities and name, even if that name has been
    // defined again since.
    cx = saved->penX;
    cy = saved->penY;
    textFont = saved->font;
    pointSize = saved->size;
    textStyle = saved->style;
    eraseMode = saved->erase;
    penColor = saved->color;
    stateStack = saved->link;
    delete saved;
}
