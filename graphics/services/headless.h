// SPDX-License-Identifier: Zlib
// What the headless back end's graphics window takes from its host before the program starts:
// the mouse script, and where its pictures go.
// May use: common/ and the standard library (the platform layer's interface).
#pragma once

#include <string>
#include <vector>

#include "graphics/services/event_script.h"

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

}  // namespace vantry::gfx
