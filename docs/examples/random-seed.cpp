#include <iostream>
#include <vantry.h>

// Five cards, each a number from 1 to 52.
void Deal() {
    std::cout << "Cards:";
    for (int i = 0; i < 5; i++) std::cout << " " << RandomInteger(1, 52);
    std::cout << std::endl;
}

int Main() {
    SetRandomSeed(2024);
    Deal();
    Deal();
    SetRandomSeed(2024);  // the same seed: the same cards again
    Deal();
    return 0;
}
