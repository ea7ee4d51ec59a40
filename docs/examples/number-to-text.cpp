#include <iostream>
#include <string>
#include <vantry.h>

int Main() {
    std::string score = IntegerToString(42);
    std::string label = "Score: " + score + " points";
    std::cout << label << std::endl;
    std::cout << IntegerToString(-7) << std::endl;
    std::cout << RealToString(2.5) << std::endl;
    std::cout << RealToString(1.0 / 3) << std::endl;  // six digits at most
    std::cout << RealToString(1000000) << std::endl;  // 1e+06 means 1 times 10 to the 6th
    std::cout << RealToString(3.0) << std::endl;      // no ".0"
    return 0;
}
