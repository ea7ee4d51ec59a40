#include <iostream>
#include <vantry.h>

int Main() {
    // A text file that only has a picture's name: DrawNamedPicture would stop the same way.
    std::cout << GetPictureWidth("note.png") << std::endl;
    return 0;
}
