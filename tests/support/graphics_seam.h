// SPDX-License-Identifier: Zlib
// The one way tests and benchmarks reach into the graphics library: its state under the names it
// has in the library's own code, the bracket and the copy to the window, and the headless back
// end that a test program without a host starts for itself.
#pragma once

#include "console/framework/framework_app.h"
#include "graphics/bracket.h"
#include "graphics/color_names.h"
#include "graphics/host.h"

namespace vantry::seam {

using namespace vantry::gfx;
using fw::HaveWindowSystem;

// Student thread.
inline bool &initialized = student.initialized;
inline bool &screenCoords = student.screenCoords;
inline double &cx = student.cx;
inline double &cy = student.cy;
inline colorEntryT &penColor = student.penColor;
inline auto &colorTable = student.colorTable;
inline std::string &textFont = student.textFont;
inline int &pointSize = student.pointSize;
inline int &textStyle = student.textStyle;
inline graphicsStateT *&stateStack = student.stateStack;
inline RegionState &regionState = student.regionState;
inline bool &outlineOpen = student.outlineOpen;
inline std::int16_t &yResolution = student.yResolution;

// Under the buffer lock.
inline CriticalRegion *&osLock = offscreen.osLock;
inline std::unique_ptr<Surface> &osWindow = offscreen.osWindow;
inline std::atomic<bool> &needsFlush = offscreen.needsFlush;

// Shared.
inline std::atomic<GraphicsWindow *> &gWindow = shared.gWindow;
inline Semaphore *&mouseDownSema = shared.mouseDownSema;
inline Semaphore *&mouseUpSema = shared.mouseUpSema;
inline std::atomic<bool> &waitingForDown = shared.waitingForDown;
inline std::atomic<bool> &waitingForUp = shared.waitingForUp;

// What the terminal host does first: the headless back end, on the calling (main) thread. Once
// a process; later calls do nothing.
inline void StartHeadless(fw::VirtualScreen screen = {}) {
    static const bool started = (fw::CreateHeadlessApplication(screen), true);
    (void)started;
}

}  // namespace vantry::seam
