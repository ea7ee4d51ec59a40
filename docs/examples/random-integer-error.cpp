/*
 * Prints the range as 1 to 10, then hands RandomInteger the 10 first and the 1 second.
 */
#include <iostream>
#include <vantry.h>

int Main() {
    int lowest = 10, highest = 1;  // the wrong way round
    std::cout << "Guess a number from " << highest << " to " << lowest << std::endl;
    int secret = RandomInteger(lowest, highest);
    std::cout << "The secret is " << secret << std::endl;
    return 0;
}
