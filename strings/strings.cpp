// SPDX-License-Identifier: Zlib
// strings.cpp: numbers to text and back, as a classic-locale stream writes and reads them,
// and letter case for the ASCII letters only.
// Number conversion has fast paths; each is used only where it gives the stream's answer.
// May use: errors/ and the standard library only.

#include <vantry/strings.h>

#include <vantry/errors.h>

#include <charconv>
#include <locale>
#include <sstream>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace {

// --- Writing numbers ----------------------------------------------------------------------

// A default-formatted classic-locale stream prints an int exactly as to_chars does, and a
// double as "%.6g" does, which is what to_chars gives in general form with precision 6
// (infinities and NaNs included, with their sign). The tests hold both against a real stream.
template <typename T>
std::string Serialize(const T &value) {
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, double>);
    // Longest outputs: "-2147483648" and "-2.22507e-308". The digits go straight into the
    // string's own short buffer: no copy, no call out of line, on the student's hot path.
    constexpr std::size_t kLongest = std::is_same_v<T, int> ? 11 : 13;
    std::string text(kLongest, '\0');
    char *first = text.data();
    std::to_chars_result result;
    if constexpr (std::is_same_v<T, double>) {
        result = std::to_chars(first, first + kLongest, value, std::chars_format::general, 6);
    } else {
        result = std::to_chars(first, first + kLongest, value);
    }
    text.resize(result.ptr - first);
    return text;
}

// --- Reading numbers ----------------------------------------------------------------------

// The blanks a classic-locale stream skips before a number and before the next char.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The text without the blanks at either end.
std::string_view TrimBlanks(std::string_view text) {
    std::size_t first = 0, last = text.size();
    while (first < last && IsBlank(text[first])) ++first;
    while (last > first && IsBlank(text[last - 1])) --last;
    return text.substr(first, last - first);
}

// Fast readers. They accept only a narrow grammar on which the stream is known to agree, and
// say false for anything else, including a value out of range, so the stream decides it.

// Grammar: [+-] digits, after trimming blanks. The stream reads that as a long and takes it iff
// it fits in an int, and from_chars reports result_out_of_range for exactly the ones that don't.
bool FastRead(std::string_view text, int &value) {
    std::string_view number = TrimBlanks(text);
    if (number.empty()) return false;
    // from_chars takes a '-' but not a '+'; a sign must be followed by a digit either way.
    std::size_t digits = (number[0] == '+' || number[0] == '-') ? 1 : 0;
    if (digits == number.size()) return false;
    for (std::size_t i = digits; i < number.size(); ++i) {
        if (!IsDigit(number[i])) return false;
    }
    const char *first = number.data() + (number[0] == '+' ? 1 : 0);
    const char *last = number.data() + number.size();
    auto [ptr, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && ptr == last;
}

// Grammar: [+-] (digits [. digits*] | . digits) [(e|E) [+-] digits], after trimming blanks.
// The stream gathers exactly these characters and hands them to a correctly rounding strtod,
// as from_chars rounds too. Underflow and overflow are left to the stream: it accepts the first
// (as 0 or a subnormal) and rejects the second.
bool FastRead(std::string_view text, double &value) {
    std::string_view number = TrimBlanks(text);
    std::size_t i = 0, n = number.size();
    bool negative = false;
    if (i < n && (number[i] == '+' || number[i] == '-')) {
        negative = number[i] == '-';
        ++i;
    }
    const std::size_t unsignedStart = i;
    std::size_t mantissaDigits = 0;
    while (i < n && IsDigit(number[i])) ++i, ++mantissaDigits;
    if (i < n && number[i] == '.') {
        ++i;
        while (i < n && IsDigit(number[i])) ++i, ++mantissaDigits;
    }
    if (mantissaDigits == 0) return false;
    if (i < n && (number[i] == 'e' || number[i] == 'E')) {
        ++i;
        if (i < n && (number[i] == '+' || number[i] == '-')) ++i;
        std::size_t exponentDigits = 0;
        while (i < n && IsDigit(number[i])) ++i, ++exponentDigits;
        if (exponentDigits == 0) return false;
    }
    if (i != n) return false;

    const char *first = number.data() + unsignedStart;
    const char *last = number.data() + n;
    double magnitude;
    auto [ptr, ec] = std::from_chars(first, last, magnitude, std::chars_format::general);
    if (ec != std::errc() || ptr != last) return false;
    // Negating afterwards keeps "-0" as -0.0, as the stream has it.
    value = negative ? -magnitude : magnitude;
    return true;
}

// The stream decides every text the fast reader leaves. The text is legal if a T comes out and
// nothing but blanks is left after it.
template <typename T>
bool StreamRead(const std::string &text, T &value) {
    std::istringstream stream(text);
    // The global locale could group digits or use ',' for the point; numbers here never do.
    stream.imbue(std::locale::classic());
    char extra;
    return stream >> value && !(stream >> extra);
}

template <typename T>
T Unserialize(const std::string &text, const std::string &functionName) {
    T value{};
    if (FastRead(text, value) || StreamRead(text, value)) return value;
    Error(functionName + " called on illegal number " + text);
}

// --- Letter case --------------------------------------------------------------------------

// Mapped by hand: ::toupper would follow whatever C locale the program set, and in a Latin-1
// locale it changes bytes above 127 too.
void MapUpper(std::string &str) {
    for (char &c : str) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
}

void MapLower(std::string &str) {
    for (char &c : str) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
}

}  // namespace

std::string IntegerToString(int n) {
    return Serialize<int>(n);
}

std::string RealToString(double d) {
    return Serialize<double>(d);
}

int StringToInteger(std::string str) {
    return Unserialize<int>(str, "StringToInteger");
}

double StringToReal(std::string str) {
    return Unserialize<double>(str, "StringToReal");
}

void ToUpperCaseInPlace(std::string &str) {
    MapUpper(str);
}

std::string ConvertToUpperCase(std::string str) {
    MapUpper(str);
    return str;
}

void ToLowerCaseInPlace(std::string &str) {
    MapLower(str);
}

std::string ConvertToLowerCase(std::string str) {
    MapLower(str);
    return str;
}
