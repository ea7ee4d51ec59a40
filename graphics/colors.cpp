// SPDX-License-Identifier: Zlib
// The color table, the pen color and the erase mode. Plain data over state.h; the pixels see
// them through the drawing bracket. The table starts with the library's eleven colors and the
// named colors of CSS (color_names.cpp).
// May use: common/, errors/, strings/, the framework and graphics/services/; never console/ or sound/.
#include <vantry/errors.h>
#include <vantry/graphics.h>

#include "graphics/color_names.h"
#include "graphics/state.h"

namespace {

bool OutOfRange(double red, double green, double blue) {
    return red < 0.0 || red > 1.0 || green < 0.0 || green > 1.0 || blue < 0.0 || blue > 1.0;
}

}  // namespace

namespace vantry::gfx {

void InitColors() {
    DefineColor("Black", 0.0, 0.0, 0.0);
    DefineColor("Dark Gray", 0.35, 0.35, 0.35);
    DefineColor("Gray", 0.6, 0.6, 0.6);
    DefineColor("Light Gray", 0.75, 0.75, 0.75);
    DefineColor("White", 1.0, 1.0, 1.0);
    DefineColor("Red", 1.0, 0.0, 0.0);
    DefineColor("Yellow", 1.0, 1.0, 0.0);
    DefineColor("Green", 0.0, 1.0, 0.0);
    DefineColor("Cyan", 0.0, 1.0, 1.0);
    DefineColor("Blue", 0.0, 0.0, 1.0);
    DefineColor("Magenta", 1.0, 0.0, 1.0);
    // Where the web has a name of the eleven (Gray, Green, ...), the eleven keep their own mix.
    // "Dark Gray" and "DarkGray" are two names, the library's and the web's.
    for (std::size_t i = 0; i < kWebColorCount; ++i) {
        const WebColor &color = kWebColors[i];
        if (student.colorTable.contains(color.name)) continue;
        DefineColor(color.name, color.red / 255.0, color.green / 255.0, color.blue / 255.0);
    }
}

}  // namespace vantry::gfx

using namespace vantry::gfx;

void DefineColor(std::string name, double red, double green, double blue) {
    InitCheck();
    if (OutOfRange(red, green, blue)) Error("DefineColor: All color intensities must be between 0 and 1");
    colorEntryT &entry = student.colorTable[name];
    entry.name = name;  // The key keeps its first spelling; the entry takes the latest.
    entry.red = red;
    entry.green = green;
    entry.blue = blue;
}

void SetPenColor(std::string name) {
    InitCheck();
    auto found = student.colorTable.find(name);
    if (found == student.colorTable.end()) Error("Undefined color: " + name);
    student.penColor = found->second;
}

void SetPenColorRGB(double red, double green, double blue) {
    InitCheck();
    // The message names SetPenColor, the call students know.
    if (OutOfRange(red, green, blue)) Error("SetPenColor: All color intensities must be between 0 and 1");
    student.penColor.red = red;
    student.penColor.green = green;
    student.penColor.blue = blue;
    student.penColor.name = "Custom RGB";
}

std::string GetPenColor() {
    InitCheck();
    return student.penColor.name;
}

void SetEraseMode(bool mode) {
    InitCheck();
    student.eraseMode = mode;
}

bool GetEraseMode() {
    InitCheck();
    return student.eraseMode;
}
