#include <vantry.h>

int Main() {
    SetWindowSize(3, 1);
    InitGraphics();
    SetPointSize(24);
    std::string title = "In the middle";
    double width = TextStringWidth(title);
    // Start half the text's width left of the middle, then underline it.
    MovePen((GetWindowWidth() - width) / 2, 0.4);
    DrawTextString(title);
    MovePen((GetWindowWidth() - width) / 2, 0.3);
    DrawLine(width, 0);
    return 0;
}
