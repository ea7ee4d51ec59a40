#include <iostream>
#include <string>
#include <vantry.h>

int Main() {
    SetWindowSize(3, 1);
    InitGraphics();
    std::string answer;
    for (int i = 1; i <= 3; i++) {
        MovePen(i * 0.75, 0.2);
        DrawLine(0, 0.6);
        UpdateDisplay();  // show the new line before waiting
        std::cout << "Line " << i << " is drawn. Press Return: ";
        std::getline(std::cin, answer);
    }
    return 0;
}
