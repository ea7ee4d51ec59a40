// Units and the two coordinate systems, and the guard every guarded call runs first. Plain
// arithmetic over the state of state.h.
#include <cmath>
#include <strings.h>
#include <vantry/errors.h>
#include <vantry/graphics.h>

#include "graphics/state.h"
#include "shell/startup.h"

namespace gfx {

bool LessThanIgnoringCase::operator()(const std::string &a, const std::string &b) const {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
}

void InitCheck() {
    if (!initialized) Error("InitGraphics has not been called");
    if (gAppTerminating) {
        // The main thread is ending the process with status 0 right now. Ending it here too,
        // through exit, would run static destructors under it; TerminateApp from the student
        // thread hands over to that same exit and never returns.
        TerminateApp();
    }
}

bool StringMatch(const std::string &a, const std::string &b) {
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

int Round(double v) {
    return int(std::floor(v + 0.5));
}

int PixelsX(double v) {
    return screenCoords ? Round(v + 1e-11) : Round(xResolution * v + 1e-11);
}

int PixelsY(double v) {
    return screenCoords ? Round(v + 1e-11) : Round(yResolution * v + 1e-11);
}

double UnitsX(int p) {
    return screenCoords ? double(p) : double(p) / xResolution;
}

double UnitsY(int p) {
    return screenCoords ? double(p) : double(p) / yResolution;
}

int ScaleX(double x) {
    return PixelsX(x);
}

int ScaleY(double y) {
    return screenCoords ? PixelsY(y) : PixelsY(windowHeight - y);
}

double Radians(double degrees) {
    return degrees * 3.1415926535 / 180;
}

int RectWidth(const Rect &r) {
    return int(r.right) - int(r.left);
}

int RectHeight(const Rect &r) {
    return int(r.bottom) - int(r.top);
}

int Min(int a, int b) {
    return a < b ? a : b;
}

int Max(int a, int b) {
    return a > b ? a : b;
}

void SetRectFromSize(Rect &r, int x, int y, int width, int height) {
    r.left = std::int16_t(x);
    r.top = std::int16_t(y);
    r.right = std::int16_t(x + width);
    r.bottom = std::int16_t(y + height);
}

}  // namespace gfx

using namespace gfx;

void SetCoordinateSystem(std::string system) {
    if (StringMatch(system, "screen")) {
        screenCoords = true;
    } else if (StringMatch(system, "cartesian")) {
        screenCoords = false;
    } else {
        Error("InitGraphics: Undefined coordinate system (" + system + ")");
    }
}

std::string GetCoordinateSystem() {
    return screenCoords ? "screen" : "cartesian";
}

void SetWindowSize(double width, double height) {
    if (initialized) return;
    windowWidth = width;
    windowHeight = height;
    sizeHasChanged = true;
}

double GetWindowWidth() {
    InitCheck();
    return windowWidth;
}

double GetWindowHeight() {
    InitCheck();
    return windowHeight;
}

double GetXResolution() {
    if (initialized) return xResolution;
    int h, v;
    ScreenRes(h, v);
    return h;
}

double GetYResolution() {
    if (initialized) return yResolution;
    int h, v;
    ScreenRes(h, v);
    return v;
}

double GetCurrentX() {
    InitCheck();
    return cx;
}

double GetCurrentY() {
    InitCheck();
    return cy;
}
