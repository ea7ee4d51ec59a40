#include <iostream>
#include <vantry.h>

int Main() {
    // Ten rolls of a die, and how often each face came up in 6000 more.
    std::cout << "Rolls:";
    for (int i = 0; i < 10; i++) std::cout << " " << RandomInteger(1, 6);
    std::cout << std::endl;
    int counts[7] = {0};
    for (int i = 0; i < 6000; i++) counts[RandomInteger(1, 6)]++;
    for (int face = 1; face <= 6; face++) std::cout << face << ": " << counts[face] << std::endl;
    return 0;
}
