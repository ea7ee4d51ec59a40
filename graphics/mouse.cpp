// Pausing, waiting for the mouse and reading the pointer. The waits are handshakes with the
// window's mouse handler on the main thread, through the semaphores of state.h.
// May use: common/, errors/, strings/, the framework and graphics/services/; never console/ or sound/.
#include <cmath>
#include <vantry/errors.h>
#include <vantry/graphics.h>

#include "graphics/state.h"

namespace vantry::gfx {

void MouseEventHandler(MouseKind kind) {
    // Nobody waiting: the press or release is not remembered.
    if (kind == MouseKind::Down && shared.waitingForDown) {
        shared.mouseDownSema->signal();
    } else if (kind == MouseKind::Up && shared.waitingForUp) {
        shared.mouseUpSema->signal();
    }
}

}  // namespace vantry::gfx

namespace {

using namespace vantry::gfx;

void WaitForMouse(const char *name, std::atomic<bool> &waiting, Semaphore *sema) {
    InitCheck();
    // A window no one can click in (headless, with no source of clicks), or none at all after a
    // failed InitGraphics, would wait forever.
    GraphicsWindow *window = shared.gWindow.load();
    if (!window || !window->receivesClicks()) Error(std::string(name) + ": no graphics window to click in");
    waiting = true;
    sema->wait(kWaitForever);
    waiting = false;
}

Pointer ReadPointer() {
    GraphicsWindow *window = shared.gWindow.load();
    return window ? window->readPointer() : Pointer{};
}

}  // namespace

void Pause(double seconds) {
    InitCheck();
    if (seconds < 0) Error("Cannot call Pause() with a negative value");
    UpdateDisplay();
    const double ms = std::trunc(1000 * seconds);
    if (!(ms > 0)) return;  // Zero milliseconds, or no number at all.
    shared.pauseSema->wait(ms >= double(kWaitForever) ? kWaitForever : std::int32_t(ms));
}

void WaitForMouseDown() {
    WaitForMouse("WaitForMouseDown", shared.waitingForDown, shared.mouseDownSema);
}

void WaitForMouseUp() {
    WaitForMouse("WaitForMouseUp", shared.waitingForUp, shared.mouseUpSema);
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
    return student.screenCoords ? UnitsY(v) : student.windowHeight - UnitsY(v);
}
