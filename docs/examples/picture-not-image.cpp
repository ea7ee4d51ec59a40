#include <vantry.h>

int Main() {
    InitGraphics();
    MovePen(1, 1);
    DrawNamedPicture("note.png");  // a text file that only has a picture's name
    return 0;
}
