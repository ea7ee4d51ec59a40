// SPDX-License-Identifier: Zlib
// A ball bouncing off the window's edges for five seconds: each frame erases the ball, moves it
// and draws it again, and Pause shows the frame and waits a fiftieth of a second.
#include <iostream>
#include <vantry.h>

const double kRadius = 0.25;       // inches
const double kFrameSeconds = 0.02;
const int kFrames = 250;           // five seconds

void DrawBall(double x, double y) {
    MovePen(x + kRadius, y);
    StartFilledRegion(1);
    DrawArc(kRadius, 0, 360);
    EndFilledRegion();
}

int Main() {
    InitGraphics();
    SetWindowTitle("Bounce");
    SetPenColor("Blue");

    double x = 1, y = 2;           // the ball's centre
    double dx = 0.07, dy = 0.05;   // how far it moves in a frame
    int bounces = 0;
    for (int frame = 0; frame < kFrames; frame++) {
        SetEraseMode(true);
        DrawBall(x, y);
        SetEraseMode(false);

        x += dx;
        y += dy;
        if (x - kRadius < 0 || x + kRadius > GetWindowWidth()) {
            dx = -dx;
            x += 2 * dx;
            bounces++;
        }
        if (y - kRadius < 0 || y + kRadius > GetWindowHeight()) {
            dy = -dy;
            y += 2 * dy;
            bounces++;
        }
        DrawBall(x, y);
        Pause(kFrameSeconds);
    }
    std::cout << "The ball bounced " << bounces << " times in " << kFrames << " frames." << std::endl;
    return 0;
}
