#include <iostream>
#include <vantry.h>

int Main() {
    int year = StringToInteger("2024");
    int score = StringToInteger("  -15 ");  // blanks around it are fine
    double price = StringToReal("4.75");
    double big = StringToReal("1e3");  // 1 times 10 to the 3rd
    std::cout << year + 1 << std::endl;
    std::cout << score * 2 << std::endl;
    std::cout << price * 2 << std::endl;
    std::cout << big << std::endl;
    return 0;
}
