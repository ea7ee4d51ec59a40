// SPDX-License-Identifier: Zlib
// The Qt side of the menu bar, for the window code: the console window gives the menus a home.
// May use: Qt Widgets, common/ and the framework interfaces beside it.
#pragma once

class QKeyEvent;
class QMainWindow;
class QWidget;

namespace vantry::fw::qt {

// Puts the application's menus into this window's menu bar. Called for the first window the
// application makes; menus added later go there too.
void PlaceMenuBar(QMainWindow *window);

// Gives another window of the application the menus' keys: they work while it is active,
// whether or not the window with the menu bar is shown.
void ShareMenuKeys(QWidget *window);

// A key typed in a window that takes no text of its own goes to the view with the keyboard
// focus in the window with the menu bar, as if typed there. False when there is none yet.
bool SendKeyToMenuWindow(const QKeyEvent *event);

}  // namespace vantry::fw::qt
