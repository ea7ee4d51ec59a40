#include <vantry.h>

int Main() {
    PlayNamedSound("note.wav");  // a text file that only has a sound's name
    return 0;
}
