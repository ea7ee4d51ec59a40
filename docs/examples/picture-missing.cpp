#include <vantry.h>

int Main() {
    InitGraphics();
    MovePen(0.9, 0.9);  // a frame for the picture
    DrawLine(1.2, 0);
    DrawLine(0, 1.2);
    DrawLine(-1.2, 0);
    DrawLine(0, -1.2);
    MovePen(1, 1);
    DrawNamedPicture("Smiley.png");  // the file is smiley.png, with a small s
    return 0;
}
