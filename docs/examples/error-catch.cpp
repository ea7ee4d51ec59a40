#include <iostream>
#include <string>
#include <vantry.h>

int Main() {
    std::string answers[] = {"12", "twelve", " 7 "};
    for (std::string answer : answers) {
        try {
            int n = StringToInteger(answer);
            std::cout << n << " doubled is " << 2 * n << std::endl;
        } catch (ErrorException &e) {
            // The error is caught here, so the program goes on.
            std::cout << "Skipped: " << e.getMessage() << std::endl;
        }
    }
    return 0;
}
