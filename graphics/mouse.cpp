// SPDX-License-Identifier: Zlib
// Pausing, the time since the start, waiting for the mouse and reading the pointer. The waits
// are handshakes with the window's mouse handler on the main thread, through the semaphores of
// state.h; the time is the program's clock, which Pause moves when it is virtual.
// May use: common/, errors/, strings/, the framework and graphics/services/; never console/ or sound/.
#include <chrono>
#include <cmath>
#include <mutex>
#include <vantry/errors.h>
#include <vantry/graphics.h>

#include "common/clock.h"
#include "common/stop_point.h"
#include "common/thread_owner.h"
#include "graphics/state.h"

namespace vantry::gfx {
namespace {

// How old a kept press may be when WaitForMouseDown comes for it: long enough for the program to
// handle the click before, short enough that an old click is never taken for a new one.
constexpr auto kKeptPressLife = std::chrono::milliseconds(500);

}  // namespace

// Main thread: the window's presses and releases, as the widget receives them.
void MouseEventHandler(MouseKind kind) {
    VANTRY_ASSERT_THREAD(kMainThread, "the mouse handler's side of the clicks (MouseEventHandler)");
    std::lock_guard hold(shared.clickLock);
    if (kind == MouseKind::Down) {
        if (shared.waitingForDown) {
            shared.waitingForDown = false;  // A second press before the program goes on is its own.
            shared.pressOutstanding = true;
            shared.mouseDownSema->signal();
        } else if (shared.takingClicks && !shared.keptPress) {
            shared.keptPress = true;
            shared.keptPressAt = std::chrono::steady_clock::now();
            shared.pressOutstanding = true;
        }
    } else if (kind == MouseKind::Up) {
        if (shared.waitingForUp) {
            shared.waitingForUp = false;
            shared.pressOutstanding = false;
            shared.mouseUpSema->signal();
        } else if (shared.pressOutstanding) {
            shared.keptRelease = true;
            shared.pressOutstanding = false;
        }
    }
}

}  // namespace vantry::gfx

namespace {

using namespace vantry::gfx;

// Student thread: the waiting side of the handshake, which the main thread's handler would never
// signal if the main thread waited here itself.
void WaitForMouse(const char *name, MouseKind kind, std::atomic<bool> &waiting, Semaphore *sema) {
    VANTRY_ASSERT_THREAD(kStudentThread, "the waiting side of the clicks (WaitForMouseDown, WaitForMouseUp)");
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
    {
        const vantry::SharedHold shared_hold;
        std::lock_guard hold(shared.clickLock);
        if (kind == MouseKind::Down) {
            // A new click begins: the kept press, if it is recent, with its release if that came
            // too; anything else kept is from an earlier click and goes.
            const bool fresh = shared.keptPress && std::chrono::steady_clock::now() - shared.keptPressAt <= kKeptPressLife;
            if (!fresh) {
                shared.keptRelease = false;
                if (shared.keptPress) shared.pressOutstanding = false;
            }
            shared.keptPress = false;
            if (fresh) return;
        } else if (shared.keptRelease) {
            shared.keptRelease = false;
            shared.takingClicks = true;
            return;
        }
        waiting = true;
    }
    sema->wait(kWaitForever);
    waiting = false;
    if (kind == MouseKind::Up) {
        const vantry::SharedHold shared_hold;
        std::lock_guard hold(shared.clickLock);
        shared.takingClicks = true;
    }
}

// Student thread, after its caller's InitCheck: a window hands the reading to the main thread.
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
