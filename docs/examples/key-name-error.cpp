#include <iostream>
#include <vantry.h>

int Main() {
    InitGraphics();
    std::cout << "Press Esc to stop the line." << std::endl;
    MovePen(0.5, 2);
    for (int step = 0; step < 60; step++) {
        DrawLine(0.1, 0);
        Pause(0.05);
        if (KeyIsDown("Esc")) {  // a mistake: the key's name is Escape
            break;
        }
    }
    return 0;
}
