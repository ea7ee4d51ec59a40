// SPDX-License-Identifier: Zlib
// What the terminal host offers graders, read from the environment at start:
//   VANTRY_CLOCK=virtual     pauses, sounds and scripted waits take no real time
//   VANTRY_EVENTS=FILE       the mouse script the headless window plays
//   VANTRY_SNAPSHOT=FILE     the latest picture, always a whole PNG
//   VANTRY_FRAMES=FOLDER     every picture that differs from the one before, numbered
//   VANTRY_ECHO_INPUT=1      each line read from standard input echoed where it was read
// Relative paths are taken from the folder the program was started in.
// May use: every part of the library (the top layer).
#pragma once

#include "console/framework/framework_app.h"

namespace vantry::shell {

// Sets the library up as the environment asks, before the host changes folder. A setting that
// cannot be used (a script that does not read, a picture that cannot be written) ends the
// program with one "Error: " line and status 1 before the program starts.
void ApplyGraderSettings(const fw::VirtualScreen &screen);

}  // namespace vantry::shell
