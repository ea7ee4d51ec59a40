// SPDX-License-Identifier: Zlib
// Pausing, waiting for the mouse and reading the pointer. The waits are handshakes with the
// window's mouse handler on the main thread, through the semaphores of state.h.
// May use: common/, errors/, strings/, the framework and graphics/services/; never console/ or sound/.
#include <cmath>
#include <vantry/errors.h>
#include <vantry/graphics.h>

#include "common/clock.h"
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

void WaitForMouse(const char *name, MouseKind kind, std::atomic<bool> &waiting, Semaphore *sema) {
    InitCheck();
    // A window no one can click in (headless, with no script), or none at all after a failed
    // InitGraphics, would wait forever; so would a script with no clicks left.
    GraphicsWindow *window = shared.gWindow.load();
    const auto clicks = window ? window->clicks() : GraphicsWindow::Clicks::kNone;
    if (clicks == GraphicsWindow::Clicks::kNone) Error(std::string(name) + ": no graphics window to click in");
    if (clicks == GraphicsWindow::Clicks::kFromScript) {
        if (!window->takeScriptedClick(kind))
            Error(std::string(name) + ": no " + (kind == MouseKind::Down ? "press" : "release") +
                  " left in the event script " + window->scriptName());
        return;
    }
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
    if (vantry::clock::IsVirtual()) return vantry::clock::Advance(ms / 1000);
    shared.pauseSema->wait(ms >= double(kWaitForever) ? kWaitForever : std::int32_t(ms));
}

void WaitForMouseDown() {
    WaitForMouse("WaitForMouseDown", MouseKind::Down, shared.waitingForDown, shared.mouseDownSema);
}

void WaitForMouseUp() {
    WaitForMouse("WaitForMouseUp", MouseKind::Up, shared.waitingForUp, shared.mouseUpSema);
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
