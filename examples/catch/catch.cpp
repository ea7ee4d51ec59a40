// SPDX-License-Identifier: Zlib
// A game: steer the blue square with the arrow keys and catch the red dot. Each catch scores a
// point and puts the dot somewhere new. The game lasts 20 seconds; Escape ends it sooner.
#include <iostream>
#include <string>
#include <vantry.h>

const double kSide = 0.4;        // the square's side, in inches
const double kRadius = 0.2;      // the dot's radius
const double kStep = 0.05;       // how far the square moves in a frame while an arrow is held
const double kFrameSeconds = 0.02;
const double kGameSeconds = 20;

// A square filled in blue, its bottom-left corner at (x, y).
void DrawSquare(double x, double y) {
    SetPenColor("Blue");
    MovePen(x, y);
    StartFilledRegion(1);
    DrawRectangle(kSide, kSide);
    EndFilledRegion();
}

// A dot filled in red, centred on (x, y).
void DrawDot(double x, double y) {
    SetPenColor("Red");
    MovePen(x, y);
    StartFilledRegion(1);
    DrawCircle(kRadius);
    EndFilledRegion();
}

// Rubs out everything: a white rectangle over the whole window.
void ClearWindow() {
    SetEraseMode(true);
    MovePen(0, 0);
    StartFilledRegion(1);
    DrawRectangle(GetWindowWidth(), GetWindowHeight());
    EndFilledRegion();
    SetEraseMode(false);
}

// Black words on a line that starts at (x, y).
void DrawWords(double x, double y, std::string words) {
    SetPenColor("Black");
    MovePen(x, y);
    DrawTextString(words);
}

// Whether the dot centred on (dotX, dotY) touches the square with its corner at (x, y). Near
// the square's corners this is a little generous, which a player does not mind.
bool Touches(double x, double y, double dotX, double dotY) {
    return dotX > x - kRadius && dotX < x + kSide + kRadius &&
           dotY > y - kRadius && dotY < y + kSide + kRadius;
}

int Main() {
    InitGraphics();  // a window 7 inches wide and 4 high
    SetWindowTitle("Catch");
    SetPointSize(14);
    DrawWords(1.2, 2, "Arrow keys move the square. Press any key to start.");
    UpdateDisplay();
    WaitForKey();

    double x = 3.3, y = 1.8;         // the square's bottom-left corner
    double dotX = 1.5, dotY = 3;     // the dot's centre
    int score = 0;
    double start = GetElapsedTime();
    while (GetElapsedTime() - start < kGameSeconds && !KeyIsDown("Escape")) {
        // Move while an arrow is held, but not off the window.
        if (KeyIsDown("Left") && x > 0) x -= kStep;
        if (KeyIsDown("Right") && x + kSide < GetWindowWidth()) x += kStep;
        if (KeyIsDown("Up") && y + kSide < GetWindowHeight() - 0.5) y += kStep;  // below the score
        if (KeyIsDown("Down") && y > 0) y -= kStep;

        if (Touches(x, y, dotX, dotY)) {
            score++;
            std::cout << "Caught the dot at " << dotX << ", " << dotY << ". Score: " << score << std::endl;
            // A new place on a half-inch grid, away from the square.
            while (Touches(x, y, dotX, dotY)) {
                dotX = RandomInteger(1, 13) * 0.5;
                dotY = RandomInteger(1, 6) * 0.5;
            }
        }

        // Each frame draws everything again, then shows it for a fiftieth of a second.
        ClearWindow();
        DrawDot(dotX, dotY);
        DrawSquare(x, y);
        int secondsLeft = int(kGameSeconds - (GetElapsedTime() - start));
        DrawWords(0.2, GetWindowHeight() - 0.35,
                  "Score: " + IntegerToString(score) + "     Time: " + IntegerToString(secondsLeft));
        Pause(kFrameSeconds);
    }
    DrawWords(2.6, 2.2, "Game over!");
    UpdateDisplay();
    std::cout << "Game over. Score: " << score << std::endl;
    return 0;
}
