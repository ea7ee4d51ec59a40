#include <iostream>
#include <vantry.h>

int Main() {
    if (!IsQuickTimeInstalled()) {
        std::cout << "This computer cannot play sounds." << std::endl;
        return 0;
    }
    std::cout << "Listen..." << std::endl;
    PlayNamedSound("chime.wav");  // the program waits here until the sound ends
    std::cout << "Once more, quietly:" << std::endl;
    SetSoundOn(false);
    PlayNamedSound("chime.wav");  // does nothing at all
    SetSoundOn(true);
    std::cout << "Done." << std::endl;
    return 0;
}
