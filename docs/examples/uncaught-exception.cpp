/*
 * Reads scores through at(), which checks the index: at(3) throws std::out_of_range, and Main has
 * no handler.
 */
#include <iostream>
#include <vector>
#include <vantry.h>

int Main() {
    std::vector<int> scores = {90, 75, 82};
    std::cout << "First score: " << scores.at(0) << std::endl;
    int fourth = scores.at(3);  // there are only three
    std::cout << "Fourth score: " << fourth << std::endl;
    return 0;
}
