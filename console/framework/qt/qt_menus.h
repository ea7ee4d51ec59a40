// SPDX-License-Identifier: Zlib
// The Qt side of the menu bar, for the framework's window code: the console window gives the menus a home.
// May use: Qt Widgets, common/ and the framework interfaces beside it.
#pragma once

class QMainWindow;

namespace vantry::fw::qt {

// Puts the application's menus into this window's menu bar. Called for the first window the
// application makes; menus added later go there too.
void PlaceMenuBar(QMainWindow *window);

}  // namespace vantry::fw::qt
