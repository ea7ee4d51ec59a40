// SPDX-License-Identifier: Zlib
// vantry/graphics.h: the graphics window.
//
// Call InitGraphics first: it opens one window above the console. Positions and lengths are in
// inches from the bottom-left corner ("cartesian", the default) or in pixels from the top-left
// corner ("screen"). What you draw shows only when you call UpdateDisplay (or Pause).
// Calls marked "Error: InitGraphics..." fail with "InitGraphics has not been called" before it.
#pragma once

#include <string>

// --- Starting and ending --------------------------------------------------------------------
void InitGraphics();   // Opens the graphics window (7 x 4 inches unless SetWindowSize); again: clears it. Error: "InitGraphics: Can't create window"
void ExitGraphics();   // Shows what you drew and ends the whole program.

// --- The window ----------------------------------------------------------------------------
void SetWindowTitle(std::string title);           // The window's title; works before InitGraphics too.
std::string GetWindowTitle();                     // "Graphics Window" until you set one.
void SetWindowSize(double width, double height);  // Before InitGraphics, in current units; ignored after.
double GetWindowWidth();                          // In current units. Error: InitGraphics...
double GetWindowHeight();                         // In current units. Error: InitGraphics...
double GetFullScreenWidth();                      // The whole screen's width, in current units.
double GetFullScreenHeight();                     // The whole screen's height, in current units.
double GetXResolution();                          // Pixels per inch across the screen.
double GetYResolution();                          // Pixels per inch down the screen.

// --- Coordinates ---------------------------------------------------------------------------
void SetCoordinateSystem(std::string system);  // "cartesian" or "screen", any case. Error: "InitGraphics: Undefined coordinate system (" + system + ")"
std::string GetCoordinateSystem();             // "cartesian" or "screen".
double GetCurrentX();                          // The pen's x. Error: InitGraphics...
double GetCurrentY();                          // The pen's y. Error: InitGraphics...

// --- Lines and arcs ------------------------------------------------------------------------
// Angles are in degrees, counter-clockwise on the screen from 3 o'clock, in both systems.
// Pixel positions are 16-bit: a position beyond about 32767 pixels wraps around, one beyond
// the range of int (or infinite) stays far off the window on its side; a line, arc, text or
// picture at a position or length that is not a number (NaN), or an arc of infinite radius,
// draws nothing.
void MovePen(double x, double y);                 // Puts the pen at (x, y) without drawing. Error: InitGraphics...
void DrawLine(double dx, double dy);              // A line from the pen to dx across, dy up (down in "screen"); the pen ends there. Error: InitGraphics..., "Region segments must be contiguous"
void DrawArc(double r, double start, double sweep);  // A circle's arc from the pen, which sits at angle start; sweep < 0 runs clockwise; the pen ends on the arc's end. Error: InitGraphics..., "Region segments must be contiguous"
void DrawEllipticalArc(double rx, double ry, double start, double sweep);  // The same on an ellipse with radii rx across and ry up. Error: InitGraphics..., "Region segments must be contiguous"

// --- Pen width and smoothing ---------------------------------------------------------------
void SetPenWidth(int pixels);  // Lines and arcs this many device pixels wide, centred on their path, with round ends and corners; fills are not affected. 1 at first. Error: InitGraphics..., "SetPenWidth: width must be at least 1"
int GetPenWidth();             // Error: InitGraphics...
void SetSmoothing(bool on);    // true: lines, arcs, the edges of filled regions and text drawn with softened (anti-aliased) edges; false at first. Error: InitGraphics...
bool GetSmoothing();           // Error: InitGraphics...

// --- Rectangles and circles ----------------------------------------------------------------
// Each is one closed shape from the pen, with the same pixels as the lines or arc it stands for,
// and leaves the pen where it was. In a filled region each outlines a shape of its own, so the
// pen may move to it first: StartFilledRegion(1); DrawCircle(0.5); EndFilledRegion(); is a disc.
void DrawRectangle(double width, double height);  // One corner at the pen, width across and height up (down in "screen"); a negative size goes the other way. Error: InitGraphics...
void DrawCircle(double radius);                   // Centred on the pen; a negative radius draws nothing, as DrawArc does. Error: InitGraphics...

// --- Filled regions ------------------------------------------------------------------------
// Lines and arcs drawn between the two calls outline a shape instead of showing; the end fills it.
void StartFilledRegion(double density);  // 0 (white) to 1 (solid pen color), in quarters. Error: InitGraphics..., "Region is already in progress", "Density for regions must be between 0 and 1"
void EndFilledRegion();                  // Fills the outlined shape in the pen color now set. Error: InitGraphics..., "EndFilledRegion without StartFilledRegion"

// --- Colors --------------------------------------------------------------------------------
void DefineColor(std::string name, double red, double green, double blue);  // Names a color, each 0 to 1. Error: InitGraphics..., "DefineColor: All color intensities must be between 0 and 1"
void SetPenColor(std::string name);                          // Draw in a named color, any case. Error: InitGraphics..., "Undefined color: " + name
void SetPenColorRGB(double red, double green, double blue);  // Draw in this mix, each 0 to 1. Error: InitGraphics..., "SetPenColor: All color intensities must be between 0 and 1"
std::string GetPenColor();                                   // The pen color's name, or "Custom RGB". Error: InitGraphics...
void SetEraseMode(bool erase);                               // true: drawing clears to white instead. Error: InitGraphics...
bool GetEraseMode();                                         // Error: InitGraphics...

// --- Showing what you drew -----------------------------------------------------------------
void UpdateDisplay();  // Shows everything drawn so far. Does nothing before graphics start.

// --- Mouse and time ------------------------------------------------------------------------
void Pause(double seconds);  // Shows what you drew, then waits. Error: InitGraphics..., "Cannot call Pause() with a negative value"
double GetElapsedTime();     // Seconds since your program started, on the clock Pause waits on; works before InitGraphics too.
void WaitForMouseDown();     // Waits for a press in the graphics window. Error: InitGraphics..., "WaitForMouseDown: no graphics window to click in"
void WaitForMouseUp();       // Waits for a release in the graphics window. Error: InitGraphics..., "WaitForMouseUp: no graphics window to click in"
bool MouseButtonIsDown();    // Whether the button is held down over the graphics window. Error: InitGraphics...
double GetMouseX();          // The pointer's x in current units, also outside the window. Error: InitGraphics...
double GetMouseY();          // The pointer's y in current units, also outside the window. Error: InitGraphics...

// --- Keys ----------------------------------------------------------------------------------
// Keys are named "a" to "z", "0" to "9", "Space", "Return", "Escape", "Tab", "Backspace",
// "Delete", "Left", "Right", "Up", "Down", "Home", "End", "PageUp", "PageDown", "F1" to "F12",
// "Shift", "Control", "Alt", and any other character as itself ("+", "?"), in any letter case.
// Once your program calls either, keys typed in the graphics window are its own: they no longer
// go to the console.
std::string WaitForKey();       // Waits for a key pressed in the graphics window; its name, letters in lower case. Error: InitGraphics..., "WaitForKey: no graphics window to type in"
bool KeyIsDown(std::string name);  // Whether that key is held down now. Error: InitGraphics..., "KeyIsDown: no key named " + name

// --- Pictures ------------------------------------------------------------------------------
// Image files (PNG, JPEG, GIF, BMP, SVG, ...) in the "Pictures" folder beside your program, named
// with their extension. Each call reads the file again, and each can fail with
// "Cannot find picture named " + name + ".  Make sure that it exists and is in the Pictures folder.",
// "Cannot use picture named " + name + ": " + why (a folder, a FIFO or device, a loop of links),
// "Invalid picture format: " + name (not an image) or "Could not open picture: " + name (damaged).
void DrawNamedPicture(std::string name);    // At its own size, lower-left corner at the pen (upper-left in "screen"); the pen stays. Error: InitGraphics...
double GetPictureWidth(std::string name);   // Its width in current units.
double GetPictureHeight(std::string name);  // Its height in current units.

// --- Text ----------------------------------------------------------------------------------
void SetFont(std::string font);          // A font by name, any case; "Default" and "System" too. An unknown name changes nothing. Error: InitGraphics...
std::string GetFont();                   // The name last set, as you spelled it; "Default" at first. Error: InitGraphics...
std::string GetFontFamily();             // The installed family text is drawn in: the font set, or the one that stands in for it. Error: InitGraphics...
void SetPointSize(int size);             // The text size, 10 at first. Error: InitGraphics...
int GetPointSize();                      // Error: InitGraphics...
void SetStyle(int style);                // 0 plain, 1 bold, 2 italic, 3 bold italic. Error: InitGraphics...
int GetStyle();                          // Error: InitGraphics...
void DrawTextString(std::string text);   // Text on a baseline from the pen; the pen ends after it. Error: InitGraphics..., "Text strings are illegal inside a region"
double TextStringWidth(std::string text);  // The text's width, in current units. Error: InitGraphics...
double GetFontAscent();                  // Height above the baseline, in current units. Error: InitGraphics...
double GetFontDescent();                 // Depth below the baseline, in current units. Error: InitGraphics...
double GetFontHeight();                  // Ascent + descent + line gap: one line's height. Error: InitGraphics...

// --- Saving the drawing state --------------------------------------------------------------
void SaveGraphicsState();     // Keeps the pen, its color and width, the erase mode, smoothing and the text settings. Error: InitGraphics...
void RestoreGraphicsState();  // Brings back the last kept state. Error: InitGraphics..., "RestoreGraphicsState called before SaveGraphicsState"
