// SPDX-License-Identifier: Zlib
// The application framework services the console, the graphics library and the shell rely on:
// the back end and its application object, the delegate, the event loop, termination, hand-over
// to the main thread, the beep, and the menu bar with its about box. Part of the platform layer;
// standard library only here: the Qt side is qt/qt_application.cpp and qt/qt_menus.cpp.
// May use: the standard library only (the platform layer's interface).
#pragma once

#include <functional>
#include <string>

namespace vantry::fw {

// Receives the application's two notifications, both on the main thread.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual void applicationDidFinishLaunching() {}  // Once, when the event loop has started.
    virtual void applicationWillTerminate() {}       // Once, just before the process ends.
};

// --- The back end and its application object ---------------------------------------------------
// One back end a process, chosen by the host at start-up on the main thread, before anything
// else here and before the student program runs; it never changes.
//
// The window back end: widgets on a display, an event loop on the main thread (Run), and the
// student program on a thread of its own.
void CreateApplication(int &argc, char **argv);
// Whether the window back end can start here and be seen: QT_QPA_PLATFORM names a platform
// other than "offscreen" and "minimal", or an X display accepts a connection. Otherwise, the
// display named in DISPLAY that did not accept one ("" when none is named).
bool CanShowWindows(std::string &unreachableDisplay);

// The headless back end: no display and no event loop. Windows live in memory only, on a
// virtual screen; the student program runs on the main thread, and work handed to the main
// thread runs at once on the thread that hands it over, one piece at a time.
struct VirtualScreen {
    int width = 1440, height = 900;  // Pixels.
    int dotsPerInch = 72;
};
void CreateHeadlessApplication(const VirtualScreen &screen);

// True with the window back end: windows show on a real display.
bool HaveWindowSystem();

void SetApplicationName(const std::string &name);  // Shown by the about box and window lists.
void SetDelegate(ApplicationDelegate *delegate);
[[noreturn]] void Run();  // The window back end's event loop on the main thread; does not return.
bool IsMainThread();

// Ends the application from any thread: the delegate's applicationWillTerminate runs (on the
// main thread with the window back end), then the process exits with status 0 without running
// static destructors under a thread that may still be running. Never returns; a second call,
// from any thread, waits for the first to end the process.
[[noreturn]] void Terminate();

// --- Hand-over to the main thread ---------------------------------------------------------------
// Queued for the main thread's event loop, run in the order asked; returns at once. With the
// headless back end the work runs before this returns.
void PerformOnMainThread(std::function<void()> work);
// Runs the work on the main thread and returns when it has run (at once when already there).
void PerformOnMainThreadAndWait(std::function<void()> work);

// --- Sound -------------------------------------------------------------------------------------
void Beep();

// --- Menus ---------------------------------------------------------------------------------------
// Standard actions a menu entry can send without a target of its own: "hide:" hides the
// application's windows, "terminate:" ends the application, and any other action ("cut:",
// "copy:", "paste:", "selectAll:", and TextView's own: "textLarger:", "findNext:", "save:" and
// the rest) goes to the widget with the keyboard focus, or the nearest widget around it, that
// handles it (a find bar's field passes Find Next on to its view), or else to the view of the
// window with the menu bar.
class Menu;
struct MenuItem;
namespace detail {
class ToolkitWindow;
}  // namespace detail

Menu *NewMenu(const std::string &title);
// Adds an entry that sends a standard action; key is what is typed with Ctrl to choose it from any
// window of the application: a lower-case letter, an upper-case one for Shift as well, a digit,
// "+" or "-"; or "" for none. The keys a keyboard offers for the same come with it: Ctrl+= for
// Ctrl++ (Shift is needed for + on many keyboards), the keypad's +, - and digits, and F3 and
// Shift+F3 for "g" and "G", as desktops find again. Returns the entry.
MenuItem *AddItem(Menu *menu, const std::string &title, const std::string &action, const std::string &key);
// Adds an entry that calls target when chosen.
MenuItem *AddItem(Menu *menu, const std::string &title, std::function<void()> target, const std::string &key);
void AddSeparator(Menu *menu);
MenuItem *ItemAt(Menu *menu, int index);
std::string Title(MenuItem *item);
void SetTitle(MenuItem *item, const std::string &title);
void SetTarget(MenuItem *item, std::function<void()> target);
// Adds a menu to the menu bar, after those already there. The menu bar lives in the console
// window; until that window exists the menus wait and are placed when it is made.
void AddToMenuBar(Menu *menu);
// The standard about box: the application's name and one version line.
void ShowAboutPanel(const std::string &version);

// A top-level window that another part's back end makes over the same toolkit and that takes no
// text of its own (the graphics window): from now on the menus' keys work while it is active,
// whether or not the window with the menu bar is shown, and any other key typed in it goes to
// the view with the keyboard focus in the window with the menu bar, as if typed there (before
// that window exists, the key is the window's own). keepsItsKeys, when given, is asked at each
// key: while it says true, keys stay the window's own (a program reads them) and only the menus'
// keys are shared. The back end hands over its toolkit object for the window (a QWidget * for
// Qt, converted to this pointer type and taken back on the other side), which may go away
// whenever it likes. Main thread only.
void ShareKeyboardWithMenuWindow(detail::ToolkitWindow *window, std::function<bool()> keepsItsKeys = {});

}  // namespace vantry::fw
