// Pausing, waiting for the mouse and reading the pointer. The waits are handshakes with the
// window's mouse handler on the main thread, through the semaphores of state.h.
#include <cmath>
#include <vantry/errors.h>
#include <vantry/graphics.h>

#include "graphics/state.h"

namespace gfx {

void MouseEventHandler(MouseKind kind) {
    // Nobody waiting: the press or release is not remembered.
    if (kind == MouseKind::Down && waitingForDown) {
        mouseDownSema->signal();
    } else if (kind == MouseKind::Up && waitingForUp) {
        mouseUpSema->signal();
    }
}

}  // namespace gfx

namespace {

using namespace gfx;

void WaitForMouse(const char *name, std::atomic<bool> &waiting, Semaphore *sema) {
    InitCheck();
    // In the terminal host nothing could ever end the wait.
    if (!gWindow.load()) Error(std::string(name) + ": no graphics window to click in");
    waiting = true;
    sema->wait(kWaitForever);
    waiting = false;
}

Pointer ReadPointer() {
    GraphicsWindow *window = gWindow.load();
    return window ? window->readPointer() : Pointer{};
}

}  // namespace

void Pause(double seconds) {
    InitCheck();
    if (seconds < 0) Error("Cannot call Pause() with a negative value");
    UpdateDisplay();
    const double ms = std::trunc(1000 * seconds);
    if (!(ms > 0)) return;  // Zero milliseconds, or no number at all.
    pauseSema->wait(ms >= double(kWaitForever) ? kWaitForever : std::int32_t(ms));
}

void WaitForMouseDown() {
    WaitForMouse("WaitForMouseDown", waitingForDown, mouseDownSema);
}

void WaitForMouseUp() {
    WaitForMouse("WaitForMouseUp", waitingForUp, mouseUpSema);
}

bool MouseButtonIsDown() {
    InitCheck();
    const Pointer pointer = ReadPointer();
    return pointer.buttonDown && pointer.overContent;
}

double GetMouseX() {
    InitCheck();
    return UnitsX(ReadPointer().h);
}

double GetMouseY() {
    InitCheck();
    const int v = ReadPointer().v;
    return screenCoords ? UnitsY(v) : windowHeight - UnitsY(v);
}
