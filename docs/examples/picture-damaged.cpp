#include <iostream>
#include <vantry.h>

int Main() {
    // Only the first part of a PNG file: DrawNamedPicture would stop the same way.
    std::cout << GetPictureHeight("broken.png") << std::endl;
    return 0;
}
