#include <vantry.h>

int Main() {
    PlayNamedSound("smiley.png");  // a picture, put in the Sounds folder
    return 0;
}
