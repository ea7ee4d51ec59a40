/*
 * Contrasts the Convert functions, which return the changed text and leave name alone, with the
 * InPlace ones, which change their argument.
 */
#include <iostream>
#include <string>
#include <vantry.h>

int Main() {
    std::string name = "Ada Lovelace";
    std::cout << ConvertToUpperCase(name) << std::endl;
    std::cout << ConvertToLowerCase(name) << std::endl;
    std::cout << name << std::endl;  // still as it was

    std::string answer = "YeS";
    ToLowerCaseInPlace(answer);  // changes answer itself
    if (answer == "yes") {
        std::cout << "You said yes." << std::endl;
    }
    std::string shout = "café 42";
    // The é is left alone, giving "CAFé 42".
    ToUpperCaseInPlace(shout);
    std::cout << shout << std::endl;  // only a-z change
    return 0;
}
