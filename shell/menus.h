// SPDX-License-Identifier: Zlib
// The menu bar: the application menu (About, Hide, Quit) and Edit (Cut, Copy, Paste, Select All).
// May use: every part of the library (the top layer).
#pragma once

namespace vantry::shell {

inline constexpr const char *kApplicationName = "Vantry Project";

// Builds both menus. The application's delegate must be set already.
void CreateMenus();

}  // namespace vantry::shell
