// SPDX-License-Identifier: Zlib
// vantry/strings.h: turning numbers into text and back, and changing letter case.
//
// Numbers are written and read exactly as cout and cin would write and read them.
#pragma once

#include <string>

// --- Numbers to text --------------------------------------------------------------------------
std::string IntegerToString(int n);        // 42 -> "42", -7 -> "-7".
std::string RealToString(double d);        // 2.5 -> "2.5", 1.0/3 -> "0.333333", 1e6 -> "1e+06".

// --- Text to numbers (blanks around the number are fine, anything else is not) ----------------
int StringToInteger(std::string str);      // " 42 " -> 42. Error: "StringToInteger called on illegal number " + str
double StringToReal(std::string str);      // "1e3" -> 1000. Error: "StringToReal called on illegal number " + str

// --- Letter case (only the letters a-z and A-Z change) ----------------------------------------
void ToUpperCaseInPlace(std::string &str);          // Changes str itself to upper case.
std::string ConvertToUpperCase(std::string str);    // Returns an upper-case copy; str stays as it was.
void ToLowerCaseInPlace(std::string &str);          // Changes str itself to lower case.
std::string ConvertToLowerCase(std::string str);    // Returns a lower-case copy; str stays as it was.
