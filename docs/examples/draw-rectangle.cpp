#include <iostream>
#include <vantry.h>

int Main() {
    SetWindowSize(3, 2);
    InitGraphics();
    // A door 0.5 wide and 0.9 tall, its bottom-left corner at the pen.
    MovePen(0.4, 0.3);
    DrawRectangle(0.5, 0.9);
    std::cout << "The pen is still at " << GetCurrentX() << ", " << GetCurrentY() << std::endl;

    // Negative sizes go left and down from the pen: this window hangs from its top-right corner.
    MovePen(2.6, 1.6);
    DrawRectangle(-1.2, -0.6);

    // A filled rectangle: a region around it.
    SetPenColor("SteelBlue");
    StartFilledRegion(1);
    MovePen(1.4, 0.3);
    DrawRectangle(1.2, 0.4);
    EndFilledRegion();
    return 0;
}
