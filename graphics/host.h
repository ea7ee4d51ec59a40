// SPDX-License-Identifier: Zlib
// What the hosts hand the graphics library and take from it: where the console goes when the
// graphics window appears, and the buffer written out at the end. Standard library only; the
// shell includes this, the graphics library implements it.
// May use: common/, errors/, strings/, the framework and graphics/services/; never console/ or sound/.
#pragma once

#include <functional>
#include <string>

namespace vantry::gfx {

// The console window's frame in screen coordinates (origin at the bottom left, y up).
struct ConsoleFrame {
    int x = 0, y = 0, width = 0, height = 0;
};

// Where the console goes once the graphics window has its window manager's frame, from where
// InitGraphics put it (`wanted`, below the window on the assumption of a plain title bar): below
// the frame, so that neither content covers the other; beside it where there is no room below
// and there is room at its right for half the console's width; below it at a lower height where
// half the height fits; else at the bottom of the screen, as before. In the window system's
// units; `graphics` from the screen's top left, the console's frame from its bottom left.
ConsoleFrame FitConsole(ConsoleFrame wanted, int graphicsX, int graphicsY, int graphicsWidth, int graphicsHeight,
                        int screenWidth, int screenHeight);

// Called on the main thread when the graphics window is shown, with the frame InitGraphics
// computed on the student thread, and again once the window's own frame is known (FitConsole).
// Set by the host before the student program starts; without one (no console window) nothing
// moves.
void SetConsolePlacement(std::function<void(ConsoleFrame)> place);

// The program has ended: keys typed in the graphics window go to the console again, where the
// finish line waits for Return. Any thread; async-signal-safe, for the end after a crash.
void GiveKeysToConsole();

// The buffer to the window now, whatever was drawn since the last copy, and with the headless
// back end every picture it owes its files written out: "" then, or what went wrong. Does
// nothing before InitGraphics.
std::string WriteSnapshot();
// The same after a crash, from the thread that reports it: the crashed thread may hold the
// buffer's lock, which is waited for a second at most ("" when none was wanted either).
std::string WriteSnapshotAfterCrash();

}  // namespace vantry::gfx
