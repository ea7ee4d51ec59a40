// SPDX-License-Identifier: Zlib
// Keys typed in the graphics window: waiting for one, and whether one is held. From a user, the
// window's key handler keeps the keys held and the presses not yet taken, under the key lock of
// state.h; from an event script, the window plays the script. The first call makes the window's
// keys the program's, no longer the console's, until the program ends.
// May use: common/, errors/, strings/, the framework and graphics/services/; never console/ or sound/.
#include <mutex>
#include <vantry/errors.h>
#include <vantry/graphics.h>

#include "common/stop_point.h"
#include "graphics/host.h"
#include "graphics/services/key_names.h"
#include "graphics/state.h"

namespace vantry::gfx {
namespace {

// Presses kept for WaitForKey while the program is busy, as typed text waits for cin; beyond
// these a press is only a key held.
constexpr std::size_t kTypedAhead = 100;

}  // namespace

void KeyEventHandler(KeyChange change, const std::string &name) {
    std::lock_guard hold(shared.keyLock);
    if (change == KeyChange::Up) {
        const auto held = shared.keysHeld.find(name);
        if (held != shared.keysHeld.end() && --held->second == 0) shared.keysHeld.erase(held);
        return;
    }
    ++shared.keysHeld[name];
    if (!shared.readingKeys || shared.keysTyped.size() >= kTypedAhead) return;
    shared.keysTyped.push_back(name);
    if (shared.waitingForKey) {
        shared.waitingForKey = false;
        shared.keySema->signal();
    }
}

void GiveKeysToConsole() {
    if (GraphicsWindow *window = shared.gWindow.load()) window->keepKeys(false);
}

}  // namespace vantry::gfx

namespace {

using namespace vantry::gfx;

// The window whose keys the program reads from now on, or null (a failed InitGraphics).
GraphicsWindow *KeysWindow() {
    GraphicsWindow *window = shared.gWindow.load();
    if (window && !student.readsKeys) {
        student.readsKeys = true;
        {
            const vantry::SharedHold shared_hold;
            std::lock_guard hold(shared.keyLock);
            shared.readingKeys = true;
        }
        window->keepKeys(true);
    }
    return window;
}

}  // namespace

std::string WaitForKey() {
    InitCheck();
    GraphicsWindow *window = KeysWindow();
    // A window no one can type in (headless, with no script), or none at all after a failed
    // InitGraphics, would wait forever; so would a script with no keys left.
    const auto keys = window ? window->clicks() : GraphicsWindow::Clicks::kNone;
    if (keys == GraphicsWindow::Clicks::kNone) Error("WaitForKey: no graphics window to type in");
    std::string name;
    if (keys == GraphicsWindow::Clicks::kFromScript) {
        if (!window->takeScriptedKey(name)) Error("WaitForKey: no key left in the event script " + window->scriptName());
        return name;
    }
    for (;;) {
        {
            const vantry::SharedHold shared_hold;
            std::lock_guard hold(shared.keyLock);
            if (!shared.keysTyped.empty()) {
                name = std::move(shared.keysTyped.front());
                shared.keysTyped.pop_front();
                return name;
            }
            shared.waitingForKey = true;
        }
        shared.keySema->wait(kWaitForever);
    }
}

bool KeyIsDown(std::string name) {
    InitCheck();
    const std::string key = KeyName(name);
    if (key.empty()) Error("KeyIsDown: no key named " + name);
    GraphicsWindow *window = KeysWindow();
    const auto keys = window ? window->clicks() : GraphicsWindow::Clicks::kNone;
    if (keys == GraphicsWindow::Clicks::kFromScript) return window->scriptedKeyIsDown(key);
    if (keys == GraphicsWindow::Clicks::kNone) return false;
    const vantry::SharedHold shared_hold;
    std::lock_guard hold(shared.keyLock);
    return shared.keysHeld.contains(key);
}
