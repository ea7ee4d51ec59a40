/*
 * Sets a window's size and title, prints the measurements of window and screen, then draws the
 * window's two diagonals.
 */
#include <iostream>
#include <vantry.h>

int Main() {
    SetWindowSize(3, 2);  // 3 inches wide, 2 inches tall: before InitGraphics
    SetWindowTitle("Corners");
    InitGraphics();
    std::cout << "Title: " << GetWindowTitle() << std::endl;
    std::cout << "Window: " << GetWindowWidth() << " x " << GetWindowHeight() << " inches" << std::endl;
    std::cout << "Screen: " << GetFullScreenWidth() << " x " << GetFullScreenHeight() << " inches" << std::endl;
    std::cout << "Pixels per inch: " << GetXResolution() << " across, " << GetYResolution() << " down" << std::endl;

    // A cross from corner to corner.
    MovePen(0, 0);
    DrawLine(GetWindowWidth(), GetWindowHeight());
    MovePen(0, GetWindowHeight());
    // DrawLine takes distances from the pen, not an end point: from (0, 2), going (3, -2) ends at
    // (3, 0).
    DrawLine(GetWindowWidth(), -GetWindowHeight());
    return 0;
}
