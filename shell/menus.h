// SPDX-License-Identifier: Zlib
// The menu bar: the application menu (About, Hide, Quit), File (Save), Edit (Cut, Copy, Paste,
// Select All; Find, Find Next, Find Previous) and View (Zoom In, Zoom Out, Actual Size).
// May use: every part of the library (the top layer).
#pragma once

namespace vantry::shell {

inline constexpr const char *kApplicationName = "Vantry Project";

// Builds the menus. The application's delegate must be set already.
void CreateMenus();

}  // namespace vantry::shell
