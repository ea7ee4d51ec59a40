// SPDX-License-Identifier: Zlib
// The headless back end's graphics window: what it takes from its host before the program starts
// (the mouse script, and where its pictures go), and the window itself, which the choice of
// window (qt/qt_window.cpp) makes when there is no window system.
// May use: the framework (console/framework/), common/ and the standard library (the platform layer's interface).
#pragma once

#include <string>
#include <vector>

#include "graphics/services/event_script.h"
#include "graphics/services/window_services.h"

namespace vantry::gfx {

struct HeadlessSettings {
    bool scripted = false;
    std::vector<ScriptStep> script;
    std::string scriptName;    // As the user gave it, for messages.
    std::string snapshotPath;  // The latest picture, always a whole PNG; absolute, or empty.
    std::string framesFolder;  // Each picture that differs from the one before, numbered.
};

// Before the first window is made; the window made afterwards follows them.
void ConfigureHeadlessWindow(HeadlessSettings settings);

// The name of frame number n (from 1) in a frames folder.
std::string FrameName(int n);

// The headless back end's graphics window, in memory only: what GraphicsWindow::Create makes
// when there is no window system. Null when it cannot be made.
GraphicsWindow *CreateHeadlessWindow(PixelRect content);

}  // namespace vantry::gfx
