// The graphics module's state, with its initial values. Kept apart from the code that uses it, so
// that a program that only reaches UpdateDisplay (through the console) links nothing more.
#include "graphics/state.h"

namespace gfx {

bool initialized = false;
bool screenCoords = false;
double windowWidth = 7.0, windowHeight = 4.0;
bool sizeHasChanged = false;
std::int16_t xResolution = 0, yResolution = 0;
double cx = 0, cy = 0;
colorEntryT penColor;
std::map<std::string, colorEntryT, LessThanIgnoringCase> colorTable;
bool eraseMode = false;
std::string textFont;
int pointSize = 0, textStyle = 0;
graphicsStateT *stateStack = nullptr;
int regionState = 0;
double regionDensity = 0;

std::mutex titleLock;
std::string windowTitle = "Graphics Window";
std::atomic<GraphicsWindow *> gWindow{nullptr};
std::unique_ptr<Surface> osWindow;
CriticalRegion *osLock = nullptr;
std::atomic<bool> needsFlush{false};
std::atomic<EventLoopTimer *> flushTimer{nullptr};
Semaphore *pauseSema = nullptr, *mouseDownSema = nullptr, *mouseUpSema = nullptr;
std::atomic<bool> waitingForDown{false}, waitingForUp{false};

}  // namespace gfx
