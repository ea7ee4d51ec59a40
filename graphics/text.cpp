// SPDX-License-Identifier: Zlib
// Text and fonts at the pen: the font, size and style settings, their measures, and strings
// drawn on a baseline from the pen. Plain logic over state.h; the surface finds the families,
// measures and paints, inside the drawing bracket.
// May use: common/, errors/, strings/, the framework and graphics/services/; never console/ or sound/.
#include <cstdint>
#include <mutex>
#include <vantry/errors.h>
#include <vantry/graphics.h>

#include "graphics/bracket.h"
#include "graphics/state.h"

namespace vantry::gfx {
namespace {

// Font names that handouts use, of fonts few Linux machines have, each with the generic family
// of its kind. Where no font has the name, the surface draws it in the face the machine's font
// settings offer for it (a metric-compatible one where installed), else in the generic family.
struct StandIn {
    const char *name;
    const char *generic;
};
constexpr StandIn kStandIns[] = {
    {"Courier", "monospace"},    {"Times", "serif"}, {"Times New Roman", "serif"},
    {"Helvetica", "sans-serif"}, {"Arial", "sans-serif"},
};

// The font number for a name, or -1 when it has none. 0 is the system font.
int GetFontNumber(Surface *buffer, std::string name) {
    // "Default" is one fixed family that every Vantry machine has (fonts-dejavu-core).
    if (StringMatch(name, "Default")) name = "DejaVu Sans";
    if (StringMatch(name, "Chicago")) return 0;
    if (StringMatch(name, "System")) return 0;
    if (!buffer) return -1;
    if (const int number = buffer->fontNumber(name); number != 0) return number;  // Installed by that name.
    for (const StandIn &standIn : kStandIns) {
        if (StringMatch(name, standIn.name)) return buffer->standInFontNumber(standIn.name, standIn.generic);
    }
    return -1;
}

FontMetrics CurrentMetrics() {
    DrawingBracket bracket;
    PrepareToDrawText(bracket);
    Surface *buffer = bracket.surface();
    return buffer ? buffer->fontMetrics() : FontMetrics{};
}

// The string on a baseline from (x, y), in one bracket; how far it moves the pen, in pixels,
// measured on what was drawn (or on nothing, where the pen is no number).
int DisplayText(const std::string &text, double x, double y) {
    DrawingBracket bracket;
    PrepareToDrawText(bracket);
    Surface *buffer = bracket.surface();
    if (!buffer) return 0;
    if (!AreNumbers({x, y})) return buffer->textWidth(text);
    buffer->moveTo(std::int16_t(ScaleX(x)), std::int16_t(ScaleY(y)));  // Pixel points are 16 bits.
    return buffer->drawText(text);
}

}  // namespace

// The pen color and modes, then the text settings, onto the buffer. Inside the bracket.
void PrepareToDrawText(DrawingBracket &bracket) {
    bracket.prepare();
    Surface *buffer = bracket.surface();
    if (!buffer) return;
    const int number = GetFontNumber(buffer, student.textFont);
    if (number == -1) Error("Internal error: illegal font");
    buffer->setTextFont(number);
    buffer->setTextSize(student.pointSize);
    buffer->setTextFace(student.textStyle & 3);  // Bold and italic; the other bits change nothing.
}

}  // namespace vantry::gfx

using namespace vantry::gfx;

void SetFont(std::string font) {
    InitCheck();
    int number;
    {
        // Only the family table is read: no bracket, since nothing is drawn.
        std::lock_guard hold(*offscreen.osLock);
        number = GetFontNumber(offscreen.osWindow.get(), font);
    }
    if (number != -1) student.textFont = std::move(font);
}

std::string GetFont() {
    InitCheck();
    return student.textFont;
}

void SetPointSize(int size) {
    InitCheck();
    student.pointSize = size;
}

int GetPointSize() {
    InitCheck();
    return student.pointSize;
}

void SetStyle(int style) {
    InitCheck();
    student.textStyle = style;
}

int GetStyle() {
    InitCheck();
    return student.textStyle;
}

void DrawTextString(std::string text) {
    InitCheck();
    if (student.regionState != kNoRegion) Error("Text strings are illegal inside a region");
    student.cx += UnitsX(DisplayText(text, student.cx, student.cy));
}

double TextStringWidth(std::string text) {
    InitCheck();
    DrawingBracket bracket;
    PrepareToDrawText(bracket);
    Surface *buffer = bracket.surface();
    return UnitsX(buffer ? buffer->textWidth(text) : 0);
}

double GetFontAscent() {
    InitCheck();
    return UnitsY(CurrentMetrics().ascent);
}

double GetFontDescent() {
    InitCheck();
    return UnitsY(CurrentMetrics().descent);
}

double GetFontHeight() {
    InitCheck();
    const FontMetrics metrics = CurrentMetrics();
    return UnitsY(metrics.ascent + metrics.descent + metrics.leading);
}
