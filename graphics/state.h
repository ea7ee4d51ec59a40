// SPDX-License-Identifier: Zlib
// The graphics library's state, grouped by the thread that owns it, and the conversions every
// graphics file uses. Private to the library: students see include/vantry/graphics.h. Set up by
// window.cpp (InitGraphics). Uses the drawing, window and event services of services/.
// May use: common/, errors/, strings/, the framework and graphics/services/; never console/ or sound/.
#pragma once

#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <chrono>
#include <deque>
#include <mutex>
#include <string>

#include "common/termination.h"
#include "common/thread_owner.h"
#include "graphics/host.h"
#include "graphics/services/surface.h"
#include "graphics/services/sync.h"
#include "graphics/services/timers.h"
#include "graphics/services/window_services.h"

namespace vantry::gfx {

// True when a sorts before b with ASCII letters folded to one case.
struct LessThanIgnoringCase {
    bool operator()(const std::string &a, const std::string &b) const;
};

struct colorEntryT {
    double red = 0, green = 0, blue = 0;
    std::string name;
};

struct graphicsStateT;  // Saved states, with the state stack.

// Where a filled region is in its making (regions.cpp has the state machine).
enum RegionState : int {
    kNoRegion = 0,         // No region is open.
    kRegionStarted = 1,    // StartFilledRegion, and nothing drawn yet.
    kRegionOutlining = 2,  // Lines or arcs are being added to the outline.
    kRegionPenMoved = 3,   // The pen left the outline: the next segment would not continue it.
};

// The end of the last line added to an open outline, and its pixel (lines.cpp).
struct OutlineEnd {
    double x = 0, y = 0;
    std::int16_t h = 0, v = 0;
    bool known = false;
};

// The end pixels of lines that go on from an open outline's end (lines.cpp), not yet handed to
// the buffer: each a line from the one before, the first from the outline's end. Handed over in
// one call when the run is full and before anything else touches the outline or the buffer's
// pen (HandOverLines, bracket.h).
struct PendingLines {
    static constexpr std::size_t kCapacity = 128;
    PixelPoint ends[kCapacity];
    std::size_t count = 0;
};

// --- Student thread only ------------------------------------------------------------------------
// Every library call the student program makes reads and writes these; no other thread does.
struct StudentThreadState {
    bool initialized = false;
    bool screenCoords = false;
    double windowWidth = 7.0, windowHeight = 4.0;
    bool sizeHasChanged = false;
    std::int16_t xResolution = 0, yResolution = 0;
    double cx = 0, cy = 0;
    colorEntryT penColor;
    std::map<std::string, colorEntryT, LessThanIgnoringCase> colorTable;
    bool eraseMode = false;
    int penWidth = 1;        // In device pixels, 1 or more.
    bool smoothing = false;  // Blended edges for lines, arcs, fills and text.
    std::string textFont;
    int pointSize = 0, textStyle = 0;
    graphicsStateT *stateStack = nullptr;
    RegionState regionState = kNoRegion;
    double regionDensity = 0;
    // StartFilledRegion opened the outline on the buffer, and EndFilledRegion has not closed it:
    // lines and arcs only add to it then, without the bracket (OpenOutline, bracket.h).
    bool outlineOpen = false;
    OutlineEnd outlineEnd;  // Forgotten by StartFilledRegion, by an arc and by a change of coordinate system.
    PendingLines pendingLines;  // Emptied by StartFilledRegion.
    bool readsKeys = false;  // WaitForKey or KeyIsDown has been called: the window's keys are the program's.
};
extern StudentThreadState student;

// --- Under the buffer lock ----------------------------------------------------------------------
// The off-screen buffer's pixels are painted by the student thread and copied to the window by
// the main thread, each holding osLock. Both made once by InitGraphics, and freed only by the
// static destructors at the very end of the process.
struct BufferState {
    CriticalRegion *osLock = nullptr;
    std::unique_ptr<Surface> osWindow;
    std::atomic<bool> needsFlush{false};  // Set by each bracket's end, cleared by the copy.
    // The pen width and smoothing last handed to this surface (prepare, bracket.cpp): most
    // brackets draw with the ones before, and then spend no call on them.
    const Surface *penSetOn = nullptr;
    int penWidth = 1;
    bool smoothing = false;
};
extern BufferState offscreen;

// --- Shared by the two threads ------------------------------------------------------------------
// The title under its own lock; the rest set once by InitGraphics on the student thread before
// the main thread can see it, or atomic.
struct SharedState {
    std::mutex titleLock;
    std::string windowTitle = "Graphics Window";  // Written by SetWindowTitle, read by the title timer.
    std::atomic<GraphicsWindow *> gWindow{nullptr};
    std::atomic<EventLoopTimer *> flushTimer{nullptr};
    std::atomic<bool> copyCostsNothing{false};  // The window copiesWhenLookedAt: UpdateDisplay copies at once.
    Semaphore *pauseSema = nullptr, *mouseDownSema = nullptr, *mouseUpSema = nullptr;
    std::atomic<bool> waitingForDown{false}, waitingForUp{false};
    // Clicks the program was not waiting for at the moment they came, kept so that a quick
    // click (press and release together, a tap) counts once as under an event script: the
    // release of a press that WaitForMouseDown took, for the next WaitForMouseUp; and a press
    // that came once the program had begun taking clicks, for a WaitForMouseDown soon after.
    // Under clickLock, with the two waiting flags' changes.
    std::mutex clickLock;
    bool takingClicks = false;     // A WaitForMouseUp has returned: the program reads clicks.
    bool pressOutstanding = false;  // A press taken or kept whose release is not yet.
    bool keptRelease = false;
    bool keptPress = false;
    std::chrono::steady_clock::time_point keptPressAt;
    // The keys typed in the window, from the window's key handler (keys.cpp), under keyLock:
    // how many keys of each name are held, and once the program reads keys (readingKeys), the
    // presses that no WaitForKey has taken yet, oldest first.
    std::mutex keyLock;
    std::map<std::string, int> keysHeld;
    bool readingKeys = false;
    std::deque<std::string> keysTyped;
    bool waitingForKey = false;  // WaitForKey waits on keySema for the next press.
    Semaphore *keySema = nullptr;
};
extern SharedState shared;

// --- Main thread --------------------------------------------------------------------------------
struct MainThreadState {
    // Moves the console below the graphics window, to a frame computed on the student thread and
    // handed over by value. Set by the host before the student program starts (host.h).
    std::function<void(ConsoleFrame)> placeConsole;
};
extern MainThreadState mainThread;

// --- Conversions (units.cpp; those every point takes inline, even where the compiler would
// rather call them: a polygon's corners spend a sixth of their time in the calls) -----------
// The guard every guarded call runs first: the InitGraphics error, or the end of the program
// while the main thread is ending the process. The test inline, the two outcomes out of line.
void InitCheckFailed();
inline void InitCheck() {
    VANTRY_ASSERT_THREAD(kStudentThread, "the graphics library's drawing state (gfx::student)");
    if (!student.initialized || gAppTerminating) InitCheckFailed();
}
bool StringMatch(const std::string &a, const std::string &b);

// Nearest integer, halves upward; beyond int's range INT16_MAX or INT16_MIN, NaN 0. Every point
// of every shape goes through here: the floor is taken in integers, which needs no call.
[[gnu::always_inline]] inline int Round(double v) {
    const double s = v + 0.5;
    if (s >= -2147483648.0 && s < 2147483648.0) {
        const int truncated = int(s);  // Toward zero: one above the floor for a negative fraction.
        return double(truncated) > s ? truncated - 1 : truncated;
    }
    if (std::isnan(s)) return 0;  // The drawing calls draw nothing at such a point (AreNumbers).
    // Beyond int, the end of the 16-bit range on that side: a pixel far off the window there,
    // whatever the 16-bit cut of pixel coordinates does to the numbers in between.
    return s > 0 ? INT16_MAX : INT16_MIN;
}

// False when any value is NaN: a shape with such a point or length is not drawn.
inline bool AreNumbers(std::initializer_list<double> values) {
    for (double v : values) {
        if (std::isnan(v)) return false;
    }
    return true;
}

[[gnu::always_inline]] inline int PixelsX(double v) {
    return student.screenCoords ? Round(v + 1e-11) : Round(student.xResolution * v + 1e-11);
}

[[gnu::always_inline]] inline int PixelsY(double v) {
    return student.screenCoords ? Round(v + 1e-11) : Round(student.yResolution * v + 1e-11);
}

inline double UnitsX(int p) {
    return student.screenCoords ? double(p) : double(p) / student.xResolution;
}

inline double UnitsY(int p) {
    return student.screenCoords ? double(p) : double(p) / student.yResolution;
}

[[gnu::always_inline]] inline int ScaleX(double x) {
    return PixelsX(x);
}

[[gnu::always_inline]] inline int ScaleY(double y) {
    return student.screenCoords ? PixelsY(y) : PixelsY(student.windowHeight - y);
}

double Radians(double degrees);
int RectWidth(const PixelRect &r);
int RectHeight(const PixelRect &r);
int Min(int a, int b);
int Max(int a, int b);
void SetRectFromSize(PixelRect &r, int x, int y, int width, int height);

// --- Colors (colors.cpp) and the copy to the window (bracket.cpp) ------------------------------
void InitColors();
void CopyBitsOnscreen();  // Main thread, the flush timer's handler; or UpdateDisplay's, when the copy costs nothing.
// The window's mouse handler (mouse.cpp) and key handler (keys.cpp), main thread.
void MouseEventHandler(MouseKind kind);
void KeyEventHandler(KeyChange change, const std::string &name);

}  // namespace vantry::gfx
