#include <vantry.h>

int Main() {
    InitGraphics();
    MovePen(1, 1);
    DrawNamedPicture("Smiley.png");  // the file is smiley.png, with a small s
    return 0;
}
