// SPDX-License-Identifier: Zlib
// The window and event services: the one fixed-size graphics window placed by its content
// rectangle in screen pixels, its title, its mouse presses and releases, the pointer, the keys
// typed in it, and the screen. Part of the platform layer; no Qt types here: the Qt side is
// qt/qt_window.cpp for the window back end and qt/headless_window.cpp for the headless one
// (framework_app.h).
// May use: the framework (console/framework/) and the standard library (the platform layer's interface).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "graphics/services/surface.h"

namespace vantry::gfx {

// The screen's pixels per inch and its size in pixels: the display's, or the headless back end's
// virtual screen; 72 and 0 x 0 with no back end at all. Pixels are the screen's own: on a scaled
// desktop (1.5 or 2 device pixels to a unit of the window system) the resolution is that many
// times the desktop's nominal one. Any thread: the reading is done on the main thread.
void ScreenRes(int &horizontal, int &vertical);
void ScreenSize(int &width, int &height);
// The screen's pixels to a unit of the window system's geometry (the console's points): 1, or
// the desktop's scale. Any thread.
double ScreenPixelRatio();

enum class MouseKind { Down = 1, Up = 2 };
enum class KeyChange { Down = 1, Up = 2 };

// A window's frame, the window manager's title bar and borders included, in the window system's
// units from the screen's top left (y down).
struct ScreenFrame {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ScreenFrame &) const = default;
};

// The pointer, read on the main thread: its position in pixels from the top left of the
// window's content, whether the button is down, and whether the pointer is over the content.
struct Pointer {
    int h = 0, v = 0;
    bool buttonDown = false;
    bool overContent = false;
};

// Main thread only, unless said otherwise.
class GraphicsWindow {
public:
    // Hidden, of a fixed size with no maximise control; content at (left, top) in screen pixels
    // from the screen's top left; in memory only with the headless back end. Closing it ends the
    // application as Quit does, and keys typed in it go to the console until keepKeys. Null
    // when it cannot be made. Any thread.
    static GraphicsWindow *Create(PixelRect content);
    virtual ~GraphicsWindow() = default;

    virtual void show() = 0;
    // Once, when the window is first on the screen in its frame (the window manager's decoration
    // known): at once where there is none to wait for.
    virtual void whenFramed(std::function<void()> framed) { framed(); }
    // Its frame now: the content alone until the window manager has framed it.
    virtual ScreenFrame frame() const { return {}; }
    virtual void setTitle(const std::string &bytes) = 0;  // UTF-8, Mac OS Roman where not.
    // Called on the main thread for each press or release on the content.
    virtual void setMouseHandler(std::function<void(MouseKind)> handler) = 0;
    // Called on the main thread for each key that goes down or comes up while the window is
    // active, by its name (key_names.h), whether or not keptKeys: a key's repeats while it is
    // held are not presses, its release has the name its press had (Shift let go first or
    // not), and a key held as the window stops being active comes up then. The window back
    // end's; the headless one has no user.
    virtual void setKeyHandler(std::function<void(KeyChange, const std::string &)>) {}
    // From now on keys typed in the window are the program's: they no longer go to the console
    // as if typed there, and a key without Control that a menu entry has (F3) is a key too; or,
    // with false, they go to the console again. Any thread, a signal handler's included.
    virtual void keepKeys(bool) {}
    // Replaces the window's content with these pixels (as Surface::copyPixels gives them).
    virtual void copyFrom(const Surface &surface) = 0;
    // What the window shows now, for tests: 0xAARRGGBB.
    virtual std::uint32_t shownPixel(int h, int v) const = 0;
    // Whether copyFrom only notes where the pixels are, to take them when the window is looked
    // at (a headless window with no file to write): a copy then costs nothing, and may be made
    // on any thread under the buffer lock. Fixed when the window is made.
    virtual bool copiesWhenLookedAt() const { return false; }
    // Any thread.
    virtual Pointer readPointer() = 0;

    // Where presses and releases, and keys, come from: a user's, through the mouse and key
    // handlers; a script's, taken one at a time; or nowhere (a headless window with no script).
    enum class Clicks { kNone, kFromUser, kFromScript };
    virtual Clicks clicks() const = 0;
    // kFromScript: plays the script through to its next press or release and takes it; false
    // when it has none left. The student thread.
    virtual bool takeScriptedClick(MouseKind) { return false; }
    // kFromScript: the same for the next key press, with its key's name; and whether a key is
    // held now, by its name. The student thread.
    virtual bool takeScriptedKey(std::string &) { return false; }
    virtual bool scriptedKeyIsDown(const std::string &) { return false; }
    // The script's name as the user gave it, for messages.
    virtual std::string scriptName() const { return {}; }

    // Returns once everything the window owes to files (the headless window's snapshot and
    // frames) is written: "" then, or what went wrong. Under the buffer lock, from any thread.
    virtual std::string finishOutput() { return {}; }
};

}  // namespace vantry::gfx
