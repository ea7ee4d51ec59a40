#include <vantry.h>

int Main() {
    PlayNamedSound("chime");  // the file is chime.wav: the extension is part of the name
    return 0;
}
