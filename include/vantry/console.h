// SPDX-License-Identifier: Zlib
// The console window: the size of its text and of the window.
#pragma once

void SetConsoleSize(int pointSize, int rows, int cols, bool center);  // Console font size (0: default) and size in rows and columns; center: centre it across the screen. Without a console window (the terminal host): nothing.
