#include <iostream>
#include <vantry.h>

int Main() {
    InitGraphics();
    double width = GetPictureWidth("smiley.png");
    double height = GetPictureHeight("smiley.png");
    std::cout << "smiley.png is " << width << " by " << height << " inches" << std::endl;
    // A row of three faces along the bottom, each with its lower-left corner at the pen.
    for (int i = 0; i < 3; i++) {
        MovePen(0.5 + i * (width + 0.25), 0.5);
        DrawNamedPicture("smiley.png");
    }
    // One more in the top right corner.
    MovePen(GetWindowWidth() - width, GetWindowHeight() - height);
    DrawNamedPicture("smiley.png");
    return 0;
}
