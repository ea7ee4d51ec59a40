#include <iostream>
#include <vantry.h>

// Writes a red label at the pen, then puts the pen, its color and the text size back.
void Label(std::string text) {
    SaveGraphicsState();
    SetPenColor("Red");
    SetPointSize(14);
    DrawTextString(" " + text);  // this moves the pen to the text's end...
    RestoreGraphicsState();      // ...and this brings it back
}

int Main() {
    SetWindowSize(3, 1.5);
    InitGraphics();
    MovePen(0.2, 0.3);
    Label("start");
    DrawLine(1, 0.8);
    Label("top");
    DrawLine(1, -0.8);
    Label("end");
    std::cout << "Pen at " << GetCurrentX() << ", " << GetCurrentY() << ", color " << GetPenColor()
              << ", size " << GetPointSize() << std::endl;
    return 0;
}
