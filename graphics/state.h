// The graphics module's one drawing state and the conversions every graphics file uses. Private
// to the library: students see include/vantry/graphics.h. Set up by window.cpp (InitGraphics).
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "graphics/surface.h"
#include "graphics/sync.h"
#include "graphics/timers.h"
#include "graphics/window_services.h"

namespace gfx {

// True when a sorts before b with ASCII letters folded to one case.
struct LessThanIgnoringCase {
    bool operator()(const std::string &a, const std::string &b) const;
};

struct colorEntryT {
    double red = 0, green = 0, blue = 0;
    std::string name;
};

struct graphicsStateT;  // Saved states, with the state stack.

// --- Student thread only ------------------------------------------------------------------------
// windowWidth, windowHeight and yResolution are also read once by ShowWindows on the main
// thread; they no longer change by then.
extern bool initialized;
extern bool screenCoords;
extern double windowWidth, windowHeight;
extern bool sizeHasChanged;
extern std::int16_t xResolution, yResolution;
extern double cx, cy;
extern colorEntryT penColor;
extern std::map<std::string, colorEntryT, LessThanIgnoringCase> colorTable;
extern bool eraseMode;
extern std::string textFont;
extern int pointSize, textStyle;
extern graphicsStateT *stateStack;
extern int regionState;
extern double regionDensity;

// --- Shared with the main thread --------------------------------------------------------------
// Written by SetWindowTitle, read by the title timer: held under titleLock.
extern std::mutex titleLock;
extern std::string windowTitle;
// Set once by InitGraphics on the student thread; read by the main thread's timers.
extern std::atomic<GraphicsWindow *> gWindow;
extern std::unique_ptr<Surface> osWindow;  // Its pixels are guarded by osLock.
extern CriticalRegion *osLock;
extern std::atomic<bool> needsFlush;                 // Set by EndDrawing, cleared by the copy.
extern std::atomic<EventLoopTimer *> flushTimer;     // Null in the terminal host.
extern Semaphore *pauseSema, *mouseDownSema, *mouseUpSema;
extern std::atomic<bool> waitingForDown, waitingForUp;  // Written by the student thread.

// --- Conversions (units.cpp) ----------------------------------------------------------------
void InitCheck();
bool StringMatch(const std::string &a, const std::string &b);
int Round(double v);
int PixelsX(double v);
int PixelsY(double v);
double UnitsX(int p);
double UnitsY(int p);
int ScaleX(double x);
int ScaleY(double y);
double Radians(double degrees);
int RectWidth(const Rect &r);
int RectHeight(const Rect &r);
int Min(int a, int b);
int Max(int a, int b);
void SetRectFromSize(Rect &r, int x, int y, int width, int height);

// --- Colors (colors.cpp) and the copy to the window (bracket.cpp) ------------------------------
void InitColors();
void CopyBitsOnscreen();  // Main thread, the flush timer's handler.
// The terminal host's picture of the buffer: written to $VANTRY_SNAPSHOT when it is set.
void WriteSnapshot();
// The window's mouse handler (mouse.cpp), main thread.
void MouseEventHandler(MouseKind kind);

}  // namespace gfx
