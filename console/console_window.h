// SPDX-License-Identifier: Zlib
// The console window's globals and services for the other subsystems: the one console view, its
// window's placement and size, and raising it from any thread. Implemented in console_window.cpp.
// May use: common/, errors/, strings/ and the framework (console/framework/); never graphics/ or sound/.
#pragma once

#include <vantry/console.h>

namespace vantry::console {

class ConsoleTextView;

// The one console view. Written once by start-up, on the main thread, before the student thread
// exists; never changed afterwards, so it needs no lock.
extern ConsoleTextView *gConsoleView;

// VANTRY_SCROLLBACK: how many lines the console keeps (kDefaultScrollbackLines unless set). A
// value that is not a whole number above 0 stops the program before it starts, as every
// setting that cannot be used does: "Error: VANTRY_SCROLLBACK=abc is not a number of lines
// above 0" on standard error, status 1. Main thread, before the console's pipes exist.
long ScrollbackLinesSetting();

// Sets the console window's frame, title bar and menu bar included, in screen coordinates.
// Main thread.
void CocoaConsoleResize(int x, int y, int width, int height);

// Asks the main thread, without waiting, to give the console window the keyboard and bring it to
// the front. Any thread.
void RaiseConsoleWindow();

}  // namespace vantry::console
