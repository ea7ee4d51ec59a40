#include <iostream>
#include <vantry.h>

// A filled square, 0.6 inches wide, with its lower-left corner at (x, 0.3).
void Square(double x) {
    StartFilledRegion(1);
    MovePen(x, 0.3);
    DrawLine(0.6, 0);
    DrawLine(0, 0.6);
    DrawLine(-0.6, 0);
    DrawLine(0, -0.6);
    EndFilledRegion();
}

int Main() {
    SetWindowSize(3, 1.2);
    InitGraphics();
    std::cout << "At first: " << GetPenColor() << std::endl;
    SetPenColor("magenta");  // a name from the list, in any case
    std::cout << "Now: " << GetPenColor() << std::endl;
    Square(0.2);

    DefineColor("Orange", 1, 0.5, 0);  // full red, half green, no blue
    SetPenColor("Orange");
    std::cout << "Now: " << GetPenColor() << std::endl;
    Square(1.2);

    SetPenColorRGB(0.2, 0.6, 0.6);  // a mix with no name
    std::cout << "Now: " << GetPenColor() << std::endl;
    Square(2.2);
    return 0;
}
