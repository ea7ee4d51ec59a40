// SPDX-License-Identifier: Zlib
// Numbers to text and back, and letter case. The conversions are held against real
// classic-locale streams, on fixed tables and on large random ones, and under a global locale
// that writes numbers differently.
#include <bit>
#include <charconv>
#include <clocale>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iterator>
#include <limits>
#include <locale>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>
#include <vantry.h>

// Multiplies the size of every random table; raise it for a longer hunt.
#ifndef VANTRY_STRINGS_TEST_SCALE
#define VANTRY_STRINGS_TEST_SCALE 1
#endif

namespace {

constexpr long kScale = VANTRY_STRINGS_TEST_SCALE;
// Every illegal text costs an exception, which is slow under the sanitizers.
constexpr long kRandomInts = 300'000 * kScale;
constexpr long kRandomBitPatterns = 200'000 * kScale;
constexpr long kRoundingBoundaries = 40'000 * kScale;  // Five values tried around each.
constexpr long kRandomTexts = 60'000 * kScale;         // Read both as int and as double.
constexpr long kFormattedNumbers = 50'000 * kScale;    // Of each kind.

// --- The reference: what a classic-locale stream with default settings does ---------------

// One stream for many values: inserting a number leaves the formatting state as it was.
class StreamWriter {
public:
    StreamWriter() { out.imbue(std::locale::classic()); }
    template <typename T>
    std::string operator()(T value) {
        out.str("");
        out << value;
        return out.str();
    }

private:
    std::ostringstream out;
};

// A text is legal if a T comes out of the stream and nothing but blanks is left.
class StreamReader {
public:
    StreamReader() { in.imbue(std::locale::classic()); }
    template <typename T>
    std::optional<T> Read(const std::string &text) {
        in.clear();
        in.str(text);
        T value;
        char extra;
        if (!(in >> value) || in >> extra) return std::nullopt;
        return value;
    }

private:
    std::istringstream in;
};

// --- Calling the library ------------------------------------------------------------------

// The value read, or nullopt if the library raised an error; a wrong message fails the test.
template <typename T>
std::optional<T> LibraryRead(const std::string &text) {
    const std::string function = std::is_same_v<T, int> ? "StringToInteger" : "StringToReal";
    try {
        if constexpr (std::is_same_v<T, int>) {
            return StringToInteger(text);
        } else {
            return StringToReal(text);
        }
    } catch (ErrorException &e) {
        EXPECT_EQ(e.getMessage(), function + " called on illegal number " + text);
        return std::nullopt;
    }
}

// The message of the error the call raised; fails the test if it raised none.
std::string ErrorMessage(const std::function<void()> &call) {
    try {
        call();
    } catch (ErrorException &e) {
        return e.getMessage();
    }
    ADD_FAILURE() << "no error raised";
    return {};
}

std::uint64_t Bits(double d) {
    return std::bit_cast<std::uint64_t>(d);
}

// Text with its control bytes visible, for failure messages.
std::string Shown(const std::string &text) {
    std::string shown = "\"";
    for (unsigned char c : text) {
        if (c >= 32 && c < 127 && c != '\\') {
            shown += static_cast<char>(c);
        } else {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02x", c);
            shown += code;
        }
    }
    return shown + "\"";
}

std::string Shown(double d) {
    char text[40];
    std::snprintf(text, sizeof text, "%a", d);
    return text;
}

std::string Shown(int n) {
    return std::to_string(n);
}

template <typename T>
std::string Shown(const std::optional<T> &v) {
    return v ? Shown(*v) : "illegal";
}

// Counts disagreements and keeps the first few to show.
class Differences {
public:
    template <typename Input, typename Output>
    void Compare(const Input &input, const Output &got, const Output &want) {
        ++compared;
        if (Same(got, want)) return;
        if (++count <= 10) {
            examples += "\n  " + Shown(input) + ": got " + Shown(got) + ", stream gives " + Shown(want);
        }
    }
    void ExpectNone() const {
        EXPECT_GT(compared, 0);
        EXPECT_EQ(count, 0) << "of " << compared << " compared:" << examples;
    }

private:
    static bool Same(const std::string &a, const std::string &b) { return a == b; }
    static bool Same(const std::optional<int> &a, const std::optional<int> &b) { return a == b; }
    static bool Same(const std::optional<double> &a, const std::optional<double> &b) {
        return a.has_value() == b.has_value() && (!a || Bits(*a) == Bits(*b));
    }
    long compared = 0, count = 0;
    std::string examples;
};

// --- Value and text generators -------------------------------------------------------------

std::mt19937_64 &Random() {
    static std::mt19937_64 random(20240611);
    return random;
}

// Uniform over all ints, or with a random number of digits so short numbers are well covered.
int RandomInt() {
    auto &random = Random();
    std::uint64_t r = random();
    if (r & 1) return static_cast<int>(static_cast<std::uint32_t>(r >> 32));
    int digits = 1 + static_cast<int>((r >> 1) % 10);
    std::int64_t limit = 1;
    for (int i = 0; i < digits; ++i) limit *= 10;
    std::int64_t magnitude = static_cast<std::int64_t>((r >> 8) % static_cast<std::uint64_t>(limit));
    std::int64_t n = (r & 2) ? -magnitude : magnitude;
    if (n > std::numeric_limits<int>::max() || n < std::numeric_limits<int>::min()) n /= 10;
    return static_cast<int>(n);
}

double FromText(const std::string &text) {
    double d = 0;
    std::from_chars(text.data(), text.data() + text.size(), d);
    return d;
}

// Values at which the six-digit text changes, or changes form: powers of ten, the largest and
// smallest of each kind, and the ties that only round-half-to-even settles.
std::vector<double> EdgeDoubles() {
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> values = {
        0.0, -0.0, inf, -inf,
        std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(),
        std::bit_cast<double>(std::uint64_t{0x7ff0000000000001}),  // Signaling, both signs.
        std::bit_cast<double>(std::uint64_t{0xfff0000000000001}),
        std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(),
        std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min(),
        -std::numeric_limits<double>::denorm_min(),
        std::nextafter(std::numeric_limits<double>::min(), 0.0),
        999999.5, 999999.4999999999, 99999.95, 9.999995e-5, 0.000099999951, 0.0000999999949,
        0.0001, 0.00001, 1e-5, 123456.5, 1234565.0, 0.5, 2.5, 1e15, 1e16, 1e17, 1e22, 1e23,
        2.0 / 3, 1.0 / 3, 0.1, 0.2, 0.3, 4.35, 2.675, 1.0000005, 9.9999949999, 9.999995,
    };
    for (int e = -324; e <= 308; ++e) {
        double p = FromText("1e" + std::to_string(e));
        for (double v : {p, std::nextafter(p, 0.0), std::nextafter(p, inf), 9.999995 * p, 5 * p}) {
            values.push_back(v);
            values.push_back(-v);
        }
    }
    // Exact ties at the seventh significant digit: N + 1/2, N + 1/4 ... with N of fitting size,
    // and seven-digit integers ending in 5 times powers of ten.
    auto &random = Random();
    for (int j = 1; j <= 6; ++j) {
        std::int64_t low = 1, high;
        for (int k = 0; k < 6 - j; ++k) low *= 10;
        high = low * 10;
        for (int i = 0; i < 200; ++i) {
            std::int64_t whole = low + static_cast<std::int64_t>(random() % (high - low));
            std::int64_t odd = 2 * static_cast<std::int64_t>(random() % (std::int64_t{1} << (j - 1))) + 1;
            values.push_back(static_cast<double>(whole) + std::ldexp(static_cast<double>(odd), -j));
        }
    }
    for (int i = 0; i < 2000; ++i) {
        double tie = static_cast<double>(100000 + random() % 900000) * 10 + 5;
        for (int k = 0; k < 9; ++k, tie *= 10) values.push_back(tie);
    }
    return values;
}

// A double anywhere in its range: a random bit pattern, so every exponent, subnormals and NaNs
// with every payload come up about as often as they exist.
double RandomBitPattern() {
    return std::bit_cast<double>(static_cast<std::uint64_t>(Random()()));
}

// Text drawn from the characters that matter to a number reader, and some that shouldn't:
// half of it char by char, half from pieces of numbers, so more of it comes near to legal.
std::string RandomText() {
    static const std::string alphabet{" \t\n\v\f\r+-.eE0123456789xX\0na,i", 29};
    static const std::string pieces[] = {" ", "\t", "\n", "+", "-", ".", "e", "E", "0", "5", "00", "12",
                                         "999", "4294967296", "2147483648", "e+", "e-", "e400", "x"};
    auto &random = Random();
    std::string text;
    if (random() % 2) {
        text.resize(random() % 13);
        for (char &c : text) c = alphabet[random() % alphabet.size()];
    } else {
        for (std::uint64_t n = 1 + random() % 6; n > 0; --n) text += pieces[random() % std::size(pieces)];
    }
    return text;
}

std::string RandomBlanks() {
    static const std::string blanks = " \t\n\v\f\r";
    auto &random = Random();
    std::string text;
    for (std::uint64_t n = random() % 4; n > 0 && random() % 2; --n) text += blanks[random() % blanks.size()];
    return text;
}

// An int written in one of the ways a person or program might: sign, leading zeros, blanks.
std::string FormattedInt() {
    auto &random = Random();
    std::string digits = std::to_string(RandomInt());
    std::string sign;
    if (digits[0] == '-') {
        sign = "-";
        digits.erase(0, 1);
    } else if (random() % 4 == 0) {
        sign = "+";
    }
    // Now and then one digit too many, to reach past the int range.
    if (random() % 8 == 0) digits += static_cast<char>('0' + random() % 10);
    if (random() % 8 == 0) digits.insert(0, random() % 12, '0');
    return RandomBlanks() + sign + digits + RandomBlanks();
}

// A double written by to_chars in a random form and precision, then varied: '+', 'E', no
// leading zero, no digits after the point, exponents pushed out of range.
std::string FormattedDouble() {
    auto &random = Random();
    double d = RandomBitPattern();
    if (!std::isfinite(d)) d = 1.5;
    if (d != 0 && random() % 2) d = std::ldexp(d, -std::ilogb(d) + static_cast<int>(random() % 60) - 30);
    char buffer[512];
    std::to_chars_result result;
    int precision = static_cast<int>(random() % 20);
    switch (random() % 5) {
    case 0: result = std::to_chars(buffer, buffer + sizeof buffer, d); break;
    case 1: result = std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::scientific, precision); break;
    case 2: result = std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::general, precision); break;
    case 3: result = std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::fixed, precision % 8); break;
    default: result = std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::general, 17); break;
    }
    std::string text(buffer, result.ptr);
    if (text.size() > 200) text = "1.25e-300";
    if (random() % 6 == 0 && text[0] != '-') text.insert(0, "+");
    std::size_t e = text.find('e');
    if (e != std::string::npos && random() % 4 == 0) text[e] = 'E';
    if (e != std::string::npos && random() % 6 == 0) text.insert(e + 2, "9");  // Likely out of range.
    std::size_t point = text.find('.');
    if (point == 1 && text[0] == '0' && random() % 3 == 0) text.erase(0, 1);
    if (point != std::string::npos && random() % 6 == 0) {
        std::size_t end = text.find_first_not_of("0123456789", point + 1);
        text.erase(point + 1, (end == std::string::npos ? text.size() : end) - point - 1);
    }
    return RandomBlanks() + text + RandomBlanks();
}

// --- Comparison runs, shared by the classic and non-classic global locale tests -------------

void CompareIntegerToString(long cases) {
    StreamWriter stream;
    Differences differences;
    for (int n : {0, 1, -1, 9, 10, -10, 99, 100, 999999999, 1000000000, -1000000000,
                  std::numeric_limits<int>::max(), std::numeric_limits<int>::min(),
                  std::numeric_limits<int>::min() + 1}) {
        differences.Compare(n, IntegerToString(n), stream(n));
    }
    for (long i = 0; i < cases; ++i) {
        int n = RandomInt();
        differences.Compare(n, IntegerToString(n), stream(n));
    }
    differences.ExpectNone();
}

void CompareRealToString(long randomCases, long boundaryCases) {
    StreamWriter stream;
    Differences differences;
    for (double d : EdgeDoubles()) differences.Compare(d, RealToString(d), stream(d));
    for (long i = 0; i < randomCases; ++i) {
        double d = RandomBitPattern();
        differences.Compare(d, RealToString(d), stream(d));
    }
    // Around each decimal half-way point between two six-digit texts: the double nearest it,
    // and its neighbours two steps either way.
    auto &random = Random();
    for (long i = 0; i < boundaryCases; ++i) {
        int exponent = static_cast<int>(random() % 640) - 330;
        std::string tie = std::to_string(100000 + random() % 900000) + "5e" + std::to_string(exponent);
        if (random() % 8 == 0) tie = "9999995e" + std::to_string(exponent);  // Carries into a new digit.
        double near = FromText(tie);
        if (random() % 2) near = -near;
        double below = std::nextafter(near, -INFINITY), above = std::nextafter(near, INFINITY);
        for (double d : {std::nextafter(below, -INFINITY), below, near, above, std::nextafter(above, INFINITY)}) {
            differences.Compare(d, RealToString(d), stream(d));
        }
    }
    differences.ExpectNone();
}

template <typename T>
void CompareReads(const std::vector<std::string> &fixed, long cases, const std::function<std::string()> &text) {
    StreamReader stream;
    Differences differences;
    for (const std::string &t : fixed) differences.Compare(t, LibraryRead<T>(t), stream.Read<T>(t));
    for (long i = 0; i < cases; ++i) {
        std::string t = text();
        differences.Compare(t, LibraryRead<T>(t), stream.Read<T>(t));
    }
    differences.ExpectNone();
}

// Texts at the edges of what the fast readers take.
const std::vector<std::string> kEdgeTexts = {
    "", " ", "+", "-", "+-1", "-+1", "--1", "++1", "1-", "1+", " + 1", "- 1", "0", "-0", "+0",
    "2147483647", "2147483648", "-2147483648", "-2147483649", "000000000000002147483647",
    "-000000000000002147483648", "99999999999999999999", "4294967296", "1 ", "\v1\f", "1\r\n",
    std::string("\0" "1", 2), std::string("1\0", 2), "1\xa0", "\xa0" "1", "0x1A", "0X1a", "0b1", "1_000", "1,000",
    ".", "-.", "+.", "1.", ".5", "-.5", "+.5", "1..5", "1.5.", "e5", ".e5", "1e", "1e+", "1e-",
    "1e+5", "1E-5", "1e5.", "1e5e5", "1e 5", "1 e5", "1e--5", "1.e5", ".0e5", "0e99999999999",
    "1e-400", "-1e-400", "4.9e-324", "2.4e-324", "2.5e-324", "2.2250738585072011e-308",
    "1.7976931348623157e308", "1.7976931348623159e308", "1e309", "-1e309", "1e400",
    "1e0000000000000000000005", "1e-99999999999999999999", "1e99999999999999999999",
    "inf", "-inf", "infinity", "nan", "-nan", "NaN", "0x1p3", "1p3", "1f", "1d", "1L",
    std::string(800, '9'), "0." + std::string(400, '0') + "1", std::string(400, '0') + "1e-400",
    "1" + std::string(310, '0'), "0." + std::string(330, '0') + "1e330",
    "9007199254740993", "9007199254740993.0000000000000000001", "2.4703282292062327e-324",
};

// --- Writing numbers ----------------------------------------------------------------------

TEST(IntegerToString, WritesPlainDecimal) {
    const struct { int n; const char *text; } cases[] = {
        {0, "0"}, {-42, "-42"}, {7, "7"},
        {std::numeric_limits<int>::max(), "2147483647"}, {std::numeric_limits<int>::min(), "-2147483648"},
    };
    for (const auto &c : cases) EXPECT_EQ(IntegerToString(c.n), c.text) << c.n;
}

TEST(IntegerToString, AgreesWithStreamOnRandomInts) {
    CompareIntegerToString(kRandomInts);
}

TEST(RealToString, WritesSixSignificantDigitsInGeneralForm) {
    const struct { double d; const char *text; } cases[] = {
        {3.0, "3"}, {-2.5, "-2.5"}, {0.1, "0.1"}, {3.14159265, "3.14159"}, {2.0 / 3, "0.666667"},
        {100000.0, "100000"}, {1000000.0, "1e+06"}, {0.0001, "0.0001"}, {0.00001, "1e-05"},
        {999999.5, "1e+06"}, {9.999995e-5, "0.0001"}, {1e100, "1e+100"}, {-1.5e-300, "-1.5e-300"},
        {0.0, "0"}, {-0.0, "-0"},
    };
    for (const auto &c : cases) EXPECT_EQ(RealToString(c.d), c.text) << Shown(c.d);
}

// The stream writes a NaN's sign, so a negative NaN comes out as "-nan".
TEST(RealToString, WritesInfinitiesAndNaNsWithTheirSign) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct { double d; const char *text; } cases[] = {
        {inf, "inf"}, {-inf, "-inf"}, {nan, "nan"}, {-nan, "-nan"},
    };
    for (const auto &c : cases) EXPECT_EQ(RealToString(c.d), c.text) << Shown(c.d);
}

TEST(RealToString, AgreesWithStreamOnEdgesBitPatternsAndRoundingBoundaries) {
    CompareRealToString(kRandomBitPatterns, kRoundingBoundaries);
}

// --- Reading numbers ----------------------------------------------------------------------

TEST(StringToInteger, ReadsDecimalWithBlanksAround) {
    const struct { const char *text; int n; } cases[] = {
        {"42", 42}, {"   42", 42}, {"42   ", 42}, {"+42", 42}, {"-7", -7}, {"\t\n 5 \r\v\f", 5},
        {"007", 7}, {"-0", 0}, {"2147483647", 2147483647}, {"-2147483648", std::numeric_limits<int>::min()},
    };
    for (const auto &c : cases) EXPECT_EQ(StringToInteger(c.text), c.n) << Shown(std::string(c.text));
}

TEST(StringToInteger, RejectsAnythingElseNamingTheWholeText) {
    const std::string cases[] = {
        "", "   ", "42abc", "4 2", "3.5", "1e3", "0x10", "2147483648", "-2147483649", "+-1", "-",
        "1,000", std::string("42\0", 3), "99999999999999999999",
    };
    for (const std::string &text : cases) {
        EXPECT_EQ(ErrorMessage([&] { StringToInteger(text); }),
                  "StringToInteger called on illegal number " + text) << Shown(text);
    }
    EXPECT_EQ(ErrorMessage([] { StringToInteger("42abc"); }), "StringToInteger called on illegal number 42abc");
    EXPECT_EQ(ErrorMessage([] { StringToInteger(""); }), "StringToInteger called on illegal number ");
}

TEST(StringToReal, ReadsDecimalAndScientificWithBlanksAround) {
    const struct { const char *text; double d; } cases[] = {
        {"3.5", 3.5}, {"1e3", 1000}, {"  -0.25  ", -0.25}, {"+.5", 0.5}, {"5.", 5}, {"1E-2", 0.01},
        {"42", 42}, {"0.1", 0.1}, {"1.7976931348623157e308", std::numeric_limits<double>::max()},
        {"4.9406564584124654e-324", std::numeric_limits<double>::denorm_min()},
    };
    for (const auto &c : cases) EXPECT_EQ(Bits(StringToReal(c.text)), Bits(c.d)) << c.text;
    EXPECT_TRUE(std::signbit(StringToReal("-0")));
}

// Too small is taken as the stream takes it, as 0 or a subnormal; too large is an error.
TEST(StringToReal, AcceptsUnderflowAndRejectsOverflow) {
    StreamReader stream;
    for (const std::string text : {"1e-400", "-1e-400", "2e-324", "3e-324", "1e-320"}) {
        std::optional<double> want = stream.Read<double>(text);
        ASSERT_TRUE(want.has_value()) << text;
        EXPECT_EQ(Bits(StringToReal(text)), Bits(*want)) << text;
    }
    EXPECT_EQ(StringToReal("1e-400"), 0.0);
    for (const std::string text : {"1e400", "-1e400", "1.8e308"}) {
        EXPECT_EQ(ErrorMessage([&] { StringToReal(text); }), "StringToReal called on illegal number " + text);
    }
}

TEST(StringToReal, RejectsAnythingElseNamingTheWholeText) {
    const std::string cases[] = {
        "3.5.1", "abc", "", "  ", "inf", "-inf", "infinity", "nan", "-nan", "0x1p3", "1e", "1e+",
        ".", "-", "1.5f", "2,5", std::string("1.5\0", 4),
    };
    for (const std::string &text : cases) {
        EXPECT_EQ(ErrorMessage([&] { StringToReal(text); }),
                  "StringToReal called on illegal number " + text) << Shown(text);
    }
}

TEST(StringToNumber, AgreesWithStreamOnEdgeAndRandomTexts) {
    CompareReads<int>(kEdgeTexts, kRandomTexts, RandomText);
    CompareReads<double>(kEdgeTexts, kRandomTexts, RandomText);
}

TEST(StringToNumber, AgreesWithStreamOnFormattedNumbers) {
    CompareReads<int>({}, kFormattedNumbers, FormattedInt);
    CompareReads<double>({}, kFormattedNumbers, FormattedDouble);
}

TEST(StringToNumber, ReadsBackWhatIsWritten) {
    for (int n : {0, -1, 12345, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        EXPECT_EQ(StringToInteger(IntegerToString(n)), n);
    }
    for (double d : {0.5, -2.25, 1e-5, 1.5e300, 123456.0}) EXPECT_EQ(StringToReal(RealToString(d)), d);
}

// --- Under a global locale that writes numbers its own way ---------------------------------

// ',' for the point and digits grouped by three: a stream in this locale would write 1234567
// as "1.234.567" and read "1,5" as 1.5.
class CommaPunct : public std::numpunct<char> {
protected:
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

class GlobalLocaleTest : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override {
        std::string name = GetParam();
        try {
            previous = std::locale::global(name == "comma" ? std::locale(std::locale::classic(), new CommaPunct)
                                                           : std::locale(name.c_str()));
        } catch (std::runtime_error &) {
            GTEST_SKIP() << "locale " << name << " is not installed";
        }
        installed = true;
    }
    void TearDown() override {
        if (installed) std::locale::global(previous);
        std::setlocale(LC_ALL, "C");
    }
    std::locale previous;
    bool installed = false;
};

TEST_P(GlobalLocaleTest, NumbersStayClassic) {
    EXPECT_EQ(IntegerToString(1234567), "1234567");
    EXPECT_EQ(RealToString(2.5), "2.5");
    EXPECT_EQ(RealToString(12345.5), "12345.5");
    EXPECT_EQ(StringToInteger(" 1234567 "), 1234567);
    EXPECT_EQ(StringToReal("2.5"), 2.5);
    // These reach the stream, which has to read them in the classic locale too.
    EXPECT_EQ(StringToReal("0.5e-400"), 0.0);
    EXPECT_EQ(StringToReal("00.5e-400"), 0.0);
    for (const std::string text : {"1,234", "1.234.567", "1 234"}) {
        EXPECT_EQ(ErrorMessage([&] { StringToInteger(text); }), "StringToInteger called on illegal number " + text);
    }
    for (const std::string text : {"2,5", "1,5e-400", "1.234,5"}) {
        EXPECT_EQ(ErrorMessage([&] { StringToReal(text); }), "StringToReal called on illegal number " + text);
    }
}

TEST_P(GlobalLocaleTest, AgreesWithClassicStream) {
    CompareIntegerToString(kRandomInts / 10);
    CompareRealToString(kRandomBitPatterns / 10, kRoundingBoundaries / 10);
    CompareReads<int>(kEdgeTexts, kRandomTexts / 10, RandomText);
    CompareReads<double>(kEdgeTexts, kRandomTexts / 10, RandomText);
}

INSTANTIATE_TEST_SUITE_P(Locales, GlobalLocaleTest, ::testing::Values("comma", "de_DE.UTF-8"),
                         [](const auto &info) {
                             std::string name = info.param;
                             return name == "comma" ? std::string("CommaGrouped") : std::string("de_DE");
                         });

// --- Letter case --------------------------------------------------------------------------

TEST(LetterCase, ConvertsCopiesAndChangesInPlace) {
    const std::string original = "Hello, World 42";
    std::string text = original;
    EXPECT_EQ(ConvertToUpperCase(text), "HELLO, WORLD 42");
    EXPECT_EQ(ConvertToLowerCase(text), "hello, world 42");
    EXPECT_EQ(text, original);

    ToLowerCaseInPlace(text);
    EXPECT_EQ(text, "hello, world 42");
    ToUpperCaseInPlace(text);
    EXPECT_EQ(text, "HELLO, WORLD 42");

    std::string empty;
    ToUpperCaseInPlace(empty);
    EXPECT_EQ(empty, "");
    EXPECT_EQ(ConvertToLowerCase(""), "");

    const std::string withNul("a\0B", 3);
    EXPECT_EQ(ConvertToUpperCase(withNul), std::string("A\0B", 3));
    EXPECT_EQ(ConvertToLowerCase(withNul), std::string("a\0b", 3));
}

// Every byte value under all four functions: only a-z and A-Z change.
void ExpectOnlyAsciiLettersChange() {
    std::string all(256, '\0');
    for (int i = 0; i < 256; ++i) all[i] = static_cast<char>(i);
    std::string upper = all, lower = all;
    const std::string small = "abcdefghijklmnopqrstuvwxyz", capital = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (int i = 0; i < 26; ++i) {
        upper[static_cast<unsigned char>(small[i])] = capital[i];
        lower[static_cast<unsigned char>(capital[i])] = small[i];
    }
    std::string inPlace = all;
    ToUpperCaseInPlace(inPlace);
    EXPECT_EQ(inPlace, upper);
    inPlace = all;
    ToLowerCaseInPlace(inPlace);
    EXPECT_EQ(inPlace, lower);
    EXPECT_EQ(ConvertToUpperCase(all), upper);
    EXPECT_EQ(ConvertToLowerCase(all), lower);
}

TEST(LetterCase, OnlyAsciiLettersChange) {
    ExpectOnlyAsciiLettersChange();
}

// In a Latin-1 C locale ::toupper maps 0xe9 to 0xc9; the case functions must not.
TEST(LetterCase, OnlyAsciiLettersChangeUnderLatin1CLocale) {
    bool found = false;
    for (const char *name : {"en_US.ISO-8859-1", "de_DE.ISO-8859-1", "fr_FR.ISO-8859-1", "en_US", "de_DE",
                             "fr_FR", "en_US.iso88591", "de_DE.iso88591"}) {
        if (std::setlocale(LC_ALL, name) && std::toupper(0xe9) == 0xc9) {
            found = true;
            break;
        }
    }
    if (!found) {
        std::setlocale(LC_ALL, "C");
        GTEST_SKIP() << "no Latin-1 C locale is installed";
    }
    ExpectOnlyAsciiLettersChange();
    std::setlocale(LC_ALL, "C");
}

}  // namespace
