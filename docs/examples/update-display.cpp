#include <iostream>
#include <vantry.h>

int Main() {
    SetWindowSize(3, 1);
    InitGraphics();
    for (int i = 1; i <= 3; i++) {
        std::cout << "Click in the window." << std::endl;
        WaitForMouseDown();
        MovePen(i * 0.75, 0.2);
        DrawLine(0, 0.6);
        UpdateDisplay();  // the line shows now, not only when the program ends
    }
    return 0;
}
