// SPDX-License-Identifier: Zlib
// Units and the two coordinate systems, and the guard every guarded call runs first. Plain
// arithmetic over the state of state.h; the guard reads the termination flag (common/).
// May use: common/, errors/, strings/, the framework and graphics/services/; never console/ or sound/.
#include <cmath>
#include <cstdint>
#include <strings.h>
#include <vantry/errors.h>
#include <vantry/graphics.h>

#include "common/termination.h"
#include "console/framework/framework_app.h"
#include "graphics/state.h"

namespace vantry::gfx {

bool LessThanIgnoringCase::operator()(const std::string &a, const std::string &b) const {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
}

void InitCheckFailed() {
    if (!student.initialized) Error("InitGraphics has not been called");
    if (gAppTerminating) {
        // The main thread is ending the process with status 0 right now. Ending it here too,
        // through exit, would run static destructors under it; Terminate from the student
        // thread hands over to that same exit and never returns.
        fw::Terminate();
    }
}

bool StringMatch(const std::string &a, const std::string &b) {
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

double Radians(double degrees) {
    return degrees * 3.1415926535 / 180;
}

int RectWidth(const PixelRect &r) {
    return int(r.right) - int(r.left);
}

int RectHeight(const PixelRect &r) {
    return int(r.bottom) - int(r.top);
}

int Min(int a, int b) {
    return a < b ? a : b;
}

int Max(int a, int b) {
    return a > b ? a : b;
}

void SetRectFromSize(PixelRect &r, int x, int y, int width, int height) {
    r.left = std::int16_t(x);
    r.top = std::int16_t(y);
    r.right = std::int16_t(std::int64_t(x) + width);  // Wide sums: the same 16 bits, and no overflow.
    r.bottom = std::int16_t(std::int64_t(y) + height);
}

}  // namespace vantry::gfx

using namespace vantry::gfx;

void SetCoordinateSystem(std::string system) {
    student.outlineEnd.known = false;  // Its pixel was the old system's.
    if (StringMatch(system, "screen")) {
        student.screenCoords = true;
    } else if (StringMatch(system, "cartesian")) {
        student.screenCoords = false;
    } else {
        Error("InitGraphics: Undefined coordinate system (" + system + ")");
    }
}

std::string GetCoordinateSystem() {
    return student.screenCoords ? "screen" : "cartesian";
}

void SetWindowSize(double width, double height) {
    if (student.initialized) return;
    student.windowWidth = width;
    student.windowHeight = height;
    student.sizeHasChanged = true;
}

double GetWindowWidth() {
    InitCheck();
    return student.windowWidth;
}

double GetWindowHeight() {
    InitCheck();
    return student.windowHeight;
}

double GetXResolution() {
    if (student.initialized) return student.xResolution;
    int h, v;
    ScreenRes(h, v);
    return h;
}

double GetYResolution() {
    if (student.initialized) return student.yResolution;
    int h, v;
    ScreenRes(h, v);
    return v;
}

double GetCurrentX() {
    InitCheck();
    return student.cx;
}

double GetCurrentY() {
    InitCheck();
    return student.cy;
}
