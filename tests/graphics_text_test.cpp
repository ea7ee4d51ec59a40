// SPDX-License-Identifier: Zlib
// Text and fonts, and saved drawing states, with no window system, as in the terminal host: pixel
// tests on the buffer for what the text calls paint, and the getters for what they keep. One
// InitGraphics for the whole program: 72 pixels per inch, 7 x 4 inches.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <utility>
#include <vector>
#include <vantry.h>

#include "tests/support/buffer_pixels.h"
#include "tests/support/error_of.h"

#include "tests/support/graphics_fixture.h"

// Linked with the library's hosts, which run a student program; these tests never start it.
int Main() { return 0; }

namespace {

using namespace graphics_fixture;
using namespace buffer_pixels;

// Before the first font is used. QT_QPA_PLATFORM names a platform that cannot start here, which
// the fonts' own application must not follow. Fontconfig's sans-serif, the system font, becomes
// DejaVu Serif, so that "Default" and the system font draw differently.
std::filesystem::path settingsFolder;

const char kTestFontSettings[] = R"(
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <match target="pattern">
    <test qual="any" name="family"><string>sans-serif</string></test>
    <edit name="family" mode="prepend" binding="strong"><string>DejaVu Serif</string></edit>
  </match>
)";

// A machine with the DejaVu fonts alone, the fonts Vantry cannot do without: the system's font
// rules (its aliases) over that one folder, in a cache of the test's own.
const char kDejaVuAlone[] = R"(
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>FOLDER/cache</cachedir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
)";

void UseTestFontSettings(std::string settings = kTestFontSettings) {
    char folder[] = "/tmp/graphics_text_test.XXXXXX";
    if (!mkdtemp(folder)) return;
    settingsFolder = folder;
    if (const auto at = settings.find("FOLDER"); at != std::string::npos) settings.replace(at, 6, folder);
    const std::filesystem::path config = std::filesystem::path(folder) / "fonts.conf";
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>"
                          << settings << "</fontconfig>\n";
    setenv("FONTCONFIG_FILE", config.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", folder, 1);  // mkdtemp made it private.
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    unsetenv("DISPLAY");
}

// The screen system, a white buffer, and the text settings InitGraphics starts with.
class Text : public GraphicsTest {
protected:
    static void SetUpTestSuite() {
        if (initialized) return;
        UseTestFontSettings();
        GraphicsTest::SetUpTestSuite();
    }
    static void TearDownTestSuite() {
        if (!settingsFolder.empty()) std::filesystem::remove_all(settingsFolder);
    }
    void SetUp() override {
        SetCoordinateSystem("screen");
        textFont = "Default";
        pointSize = 10;
        textStyle = 0;
        while (stateStack) RestoreGraphicsState();
        ResetDrawing();
    }
    void TearDown() override {
        GraphicsTest::TearDown();
        textFont = "Default";
        SetCoordinateSystem("cartesian");
    }

    // The pixels a string paints from (h, v) in the current settings, on a white buffer.
    static PixelSet Drawn(const std::string &text, double h = 20, double v = 60) {
        ClearBuffer();
        MovePen(h, v);
        DrawTextString(text);
        return Painted();
    }
};

const std::string kSample = "Hamburgefonstiv";

// Before any other test here starts graphics: each is its own process under CTest.
TEST(TextBeforeInitGraphics, TextAndSavingCallsFail) {
    if (initialized) GTEST_SKIP() << "graphics already started in this process";
    const struct {
        const char *name;
        std::function<void()> call;
    } guarded[] = {
        {"SetFont", [] { SetFont("Default"); }},
        {"SetFont unknown", [] { SetFont("No Such Font"); }},
        {"GetFont", [] { GetFont(); }},
        {"GetFontFamily", [] { GetFontFamily(); }},
        {"SetPointSize", [] { SetPointSize(12); }},
        {"GetPointSize", [] { GetPointSize(); }},
        {"SetStyle", [] { SetStyle(1); }},
        {"GetStyle", [] { GetStyle(); }},
        {"DrawTextString", [] { DrawTextString("Hi"); }},
        {"TextStringWidth", [] { TextStringWidth("Hi"); }},
        {"GetFontAscent", [] { GetFontAscent(); }},
        {"GetFontDescent", [] { GetFontDescent(); }},
        {"GetFontHeight", [] { GetFontHeight(); }},
        {"SaveGraphicsState", [] { SaveGraphicsState(); }},
        {"RestoreGraphicsState", [] { RestoreGraphicsState(); }},
    };
    for (const auto &c : guarded) EXPECT_EQ(ErrorOf(c.call), "InitGraphics has not been called") << c.name;
    EXPECT_FALSE(initialized);
}

// --- Fonts ---------------------------------------------------------------------------------------

// With the test's font settings "Default" and the system font differ, so each name's
// comparison below tells them apart.
TEST_F(Text, FontNamesAreMatchedIgnoringCaseAndKeptAsSpelled) {
    const std::string start = "DejaVu Sans Mono";
    const struct {
        const char *name;
        bool accepted;
        const char *drawsLike;  // The family whose pixels an accepted name draws.
    } cases[] = {
        {"Default", true, "DejaVu Sans"},
        {"default", true, "DejaVu Sans"},
        {"DEFAULT", true, "DejaVu Sans"},
        {"CHICAGO", true, "Sans Serif"},  // The system font.
        {"system", true, "Sans Serif"},
        {"dejavu serif", true, "DejaVu Serif"},
        {"DejaVu Serif", true, "DejaVu Serif"},
        {"No Such Font", false, nullptr},
        {"", false, nullptr},
        {"Default ", false, nullptr},  // Only the whole name matches.
    };
    for (const auto &c : cases) {
        SetFont(start);
        ASSERT_EQ(GetFont(), start);
        EXPECT_EQ(ErrorOf([&] { SetFont(c.name); }), "(no error)") << c.name;
        EXPECT_EQ(GetFont(), c.accepted ? c.name : start) << c.name;
        if (!c.drawsLike) continue;
        const PixelSet got = Drawn(kSample);
        SetFont(c.drawsLike);
        EXPECT_EQ(got, Drawn(kSample)) << c.name << " against " << c.drawsLike;
    }
    // The families really differ, so the comparisons above can tell them apart.
    SetFont("DejaVu Sans");
    const PixelSet sans = Drawn(kSample);
    SetFont("System");
    EXPECT_NE(Drawn(kSample), sans);
    SetFont("DejaVu Serif");
    EXPECT_NE(Drawn(kSample), sans);
    SetFont(start);
    EXPECT_NE(Drawn(kSample), sans);
}

// The family fontconfig's own command matches for a name in the test's font settings (which it
// inherits): the face a stand-in is drawn in.
std::string FcMatchFamily(const std::string &name) {
    const std::string command = "fc-match -f '%{family[0]}' '" + name + ":lang=en' 2>/dev/null";
    std::string family;
    if (FILE *pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (const std::size_t got = fread(buffer, 1, sizeof buffer, pipe)) family.append(buffer, got);
        pclose(pipe);
    }
    return family;
}

// The font names of handouts, which this machine has no font of, draw in the faces fontconfig
// gives for them, each kept as it was spelled. Courier's is one of fixed pitch.
TEST_F(Text, HandoutFontNamesDrawInTheFacesThatStandInForThem) {
    const std::string start = "DejaVu Sans Mono";
    const PixelSet defaultFont = Drawn(kSample);
    const struct {
        const char *name;
        bool fixedPitch;
    } cases[] = {
        {"Courier", true}, {"times", false}, {"Times New Roman", false}, {"HELVETICA", false}, {"arial", false},
    };
    for (const auto &c : cases) {
        const std::string family = FcMatchFamily(c.name);
        ASSERT_FALSE(family.empty()) << "fc-match (package fontconfig) gave nothing for " << c.name;
        SetFont(start);
        SetFont(c.name);
        EXPECT_EQ(GetFont(), c.name);
        EXPECT_EQ(GetFontFamily(), family) << c.name;
        const PixelSet got = Drawn(kSample);
        EXPECT_NE(got, defaultFont) << c.name;
        EXPECT_EQ(TextStringWidth("iiiiiiii") == TextStringWidth("MMMMMMMM"), c.fixedPitch) << c.name;
        SetStyle(1);
        EXPECT_NE(Drawn(kSample), got) << c.name << " in bold";
        SetStyle(0);
        SetFont(family);
        ASSERT_EQ(GetFont(), family) << "the stand-in for " << c.name << " is not a family here";
        EXPECT_EQ(Drawn(kSample), got) << c.name << " against " << family;
    }
    // Names near them, of no installed font, change nothing.
    for (const char *name : {"Times ", "Arial Black", "Courier10", "Helvetic"}) {
        SetFont(start);
        SetFont(name);
        EXPECT_EQ(GetFont(), start) << name;
        EXPECT_EQ(GetFontFamily(), start) << name;
    }
}

TEST_F(Text, TheFamilyIsTheInstalledOneTextIsDrawnIn) {
    const struct {
        const char *font, *family;
    } cases[] = {
        {"Default", "DejaVu Sans"}, {"dejavu serif", "DejaVu Serif"}, {"System", "DejaVu Serif"},  // The test's sans-serif.
        {"No Such Font", "DejaVu Serif"},  // Nothing changed.
    };
    for (const auto &c : cases) {
        SetFont(c.font);
        EXPECT_EQ(GetFontFamily(), c.family) << c.font;
    }
    EXPECT_EQ(GetFont(), "System");
}

// A machine with nothing but DejaVu: each handout name falls back on the DejaVu family of its
// kind, the one fontconfig's rules give for serif, sans-serif or monospace.
TEST(StandInsWithDejaVuAlone, EachNameDrawsInTheFamilyOfItsKind) {
    if (initialized) GTEST_SKIP() << "graphics already started in this process";
    UseTestFontSettings(kDejaVuAlone);
    StartHeadless();
    InitGraphics();
    SetCoordinateSystem("screen");
    const auto drawn = [](const std::string &font) {
        SetFont(font);
        ClearBuffer();
        MovePen(20, 60);
        DrawTextString(kSample);
        return Painted();
    };
    // The URW faces are out of sight: their names are unknown here.
    SetFont("Nimbus Roman");
    ASSERT_EQ(GetFont(), "Default");
    const struct {
        const char *name, *family;
    } cases[] = {
        {"Times", "DejaVu Serif"},  {"Times New Roman", "DejaVu Serif"}, {"courier", "DejaVu Sans Mono"},
        {"Helvetica", "DejaVu Sans"}, {"Arial", "DejaVu Sans"},
    };
    for (const auto &c : cases) {
        const PixelSet got = drawn(c.name);
        EXPECT_EQ(GetFont(), c.name);
        EXPECT_EQ(GetFontFamily(), c.family) << c.name;
        EXPECT_EQ(got, drawn(c.family)) << c.name;
    }
    std::filesystem::remove_all(settingsFolder);
}

// Under a Japanese locale fontconfig would prefer a Japanese face for Arial and Times New Roman
// (where one is installed): the stand-ins are those of English text, whatever the locale.
TEST(StandInsInAnotherLocale, AreTheSameAsInEnglish) {
    if (initialized) GTEST_SKIP() << "graphics already started in this process";
    UseTestFontSettings();
    unsetenv("LC_ALL");
    unsetenv("LC_CTYPE");
    unsetenv("FC_LANG");
    setenv("LANG", "ja_JP.UTF-8", 1);
    StartHeadless();
    InitGraphics();
    for (const char *name : {"Times New Roman", "Arial", "Courier"}) {
        SetFont(name);
        EXPECT_EQ(GetFontFamily(), FcMatchFamily(name)) << name;
    }
    std::filesystem::remove_all(settingsFolder);
}

TEST_F(Text, FontsNeedNoWindowSystem) {
    // The terminal host's application for fonts has no windows: the library still sees none,
    // and the resolution stays the terminal's.
    EXPECT_FALSE(Drawn(kSample).empty());
    EXPECT_FALSE(HaveWindowSystem());
    EXPECT_EQ(GetXResolution(), 72);
    EXPECT_EQ(GetYResolution(), 72);
}

// --- Measures ------------------------------------------------------------------------------------

TEST_F(Text, MeasuresAreWholePixelsOnTheScreenAndInchesInCartesian) {
    const struct {
        int size, style;
        const char *font;
    } cases[] = {{10, 0, "Default"}, {24, 0, "Default"}, {24, 3, "Default"}, {18, 1, "DejaVu Serif"}, {40, 2, "System"}};
    for (const auto &c : cases) {
        SetFont(c.font);
        SetPointSize(c.size);
        SetStyle(c.style);
        const std::string what = std::string(c.font) + " " + std::to_string(c.size) + " style " + std::to_string(c.style);
        const double ascent = GetFontAscent(), descent = GetFontDescent(), height = GetFontHeight();
        const double width = TextStringWidth(kSample);
        EXPECT_GT(ascent, 0) << what;
        EXPECT_GT(descent, 0) << what;
        EXPECT_GE(height, ascent + descent) << what;
        EXPECT_GT(width, 0) << what;
        for (double v : {ascent, descent, height, width}) EXPECT_EQ(v, double(int(v))) << what << ": " << v;
        // The size is in pixels: the ascent and descent together are about that much.
        EXPECT_NEAR(ascent + descent, c.size, c.size / 4.0 + 1) << what;

        SetCoordinateSystem("cartesian");
        EXPECT_DOUBLE_EQ(GetFontAscent(), ascent / 72) << what;
        EXPECT_DOUBLE_EQ(GetFontDescent(), descent / 72) << what;
        EXPECT_DOUBLE_EQ(GetFontHeight(), height / 72) << what;
        EXPECT_DOUBLE_EQ(TextStringWidth(kSample), width / 72) << what;
        SetCoordinateSystem("screen");
    }
    SetFont("Default");
    SetStyle(0);
    SetPointSize(10);
    const double small = GetFontAscent();
    SetPointSize(24);
    EXPECT_GT(GetFontAscent(), small);
}

TEST_F(Text, GlyphsStayInsideTheirAscentDescentAndAdvance) {
    // Each string's ink: rows from the ascent above the baseline to the descent below it, and
    // columns from the pen to its advance, give or take a slanted glyph's overhang. (Accented
    // capitals may rise above the ascent at small sizes, as in most fonts.)
    const char *strings[] = {"Hgjpqy|", "Tb[d]", "(\xD1\xA5)", "W_W", "f/l"};
    for (int style : {0, 1, 2, 3}) {
        for (int size : {9, 16, 31}) {
            SetStyle(style);
            SetPointSize(size);
            const int ascent = int(GetFontAscent()), descent = int(GetFontDescent());
            for (const char *text : strings) {
                const std::string what = std::string(text) + " size " + std::to_string(size) + " style " + std::to_string(style);
                const int width = int(TextStringWidth(text));
                const PixelSet painted = Drawn(text, 100, 120);
                ASSERT_FALSE(painted.empty()) << what;
                const Box box = BoundsOf(painted);
                EXPECT_GE(box.top, 120 - ascent) << what;
                EXPECT_LE(box.bottom, 120 + descent - 1) << what;
                const int overhang = 1 + (style & 2 ? size / 4 : 0);
                EXPECT_GE(box.left, 100 - overhang) << what;
                EXPECT_LE(box.right, 100 + width - 1 + overhang) << what;
            }
        }
    }
}

// Bytes that form UTF-8 draw and measure as its characters; every other byte as its Mac OS Roman
// character, as before.
TEST_F(Text, Utf8DrawsItsCharactersAndOtherBytesAsMacRoman) {
    const struct {
        const char *bytes, *same;
    } cases[] = {
        {"caf\xC3\xA9", "caf\x8E"},          // UTF-8 é, Mac OS Roman é
        {"\xE2\x82\xAC 5", "\xDB 5"},         // the euro sign
        {"caf\xE9!", "caf\xC3\x88!"},         // Latin-1 é is no UTF-8: Mac OS Roman È
        {"\xC3(", "\xE2\x88\x9A("},           // a lead byte cut short: Mac OS Roman √
    };
    SetPointSize(24);
    for (const auto &c : cases) {
        EXPECT_EQ(TextStringWidth(c.bytes), TextStringWidth(c.same)) << c.bytes;
        EXPECT_EQ(Drawn(c.bytes), Drawn(c.same)) << c.bytes;
    }
}

// --- Drawing ---------------------------------------------------------------------------------------

TEST_F(Text, GlyphsArePaintedInThePenColorOnly) {
    const struct {
        const char *what;
        std::function<void()> setColor;
    } cases[] = {
        {"Red", [] { SetPenColor("Red"); }},
        {"Black", [] { SetPenColor("Black"); }},
        {"custom", [] { SetPenColorRGB(0.3, 0.6, 0.9); }},
        {"gray", [] { SetPenColor("Dark Gray"); }},
    };
    SetPointSize(24);
    for (const auto &c : cases) {
        ClearBuffer();
        c.setColor();
        // The buffer's own pixel for this color, from a dot drawn with it.
        MovePen(2, 2);
        DrawLine(0, 0);
        const std::uint32_t ink = osWindow->pixel(2, 2);
        MovePen(40, 100);
        DrawTextString("Kg@&%");
        PixelSet painted = Painted();
        painted.erase({2, 2});
        ASSERT_GT(painted.size(), 50u) << c.what;
        for (auto [h, v] : painted) ASSERT_EQ(osWindow->pixel(h, v), ink) << c.what << " at " << h << "," << v;
    }
}

TEST_F(Text, TheBaselineRunsFromThePen) {
    SetPointSize(20);
    const struct {
        const char *system;
        double x, y;
        Pixel pen;  // The pixel the baseline starts at.
    } cases[] = {{"screen", 30, 50, {30, 50}}, {"screen", 30.4, 49.6, {30, 50}}, {"cartesian", 1, 2, {72, 144}}};
    for (const auto &c : cases) {
        SetCoordinateSystem(c.system);
        const std::string what = std::string(c.system) + " " + std::to_string(c.x) + "," + std::to_string(c.y);
        // A capital sits on the baseline; its stem starts within a pixel or two of the pen.
        const Box capital = BoundsOf(Drawn("H", c.x, c.y));
        EXPECT_EQ(capital.bottom, c.pen.second - 1) << what;
        EXPECT_GE(capital.left, c.pen.first) << what;
        EXPECT_LE(capital.left, c.pen.first + 3) << what;
        // A descender goes below it.
        EXPECT_GT(BoundsOf(Drawn("g", c.x, c.y)).bottom, c.pen.second) << what;
    }
}

TEST_F(Text, StringsContinueWhereTheLastOneEnded) {
    const struct {
        const char *system;
        double x, y;
        const char *first, *second;
    } cases[] = {
        {"screen", 10, 50, "Hello, ", "world"},
        {"screen", 10.4, 50, "ab", "cd"},
        {"screen", 10, 50, "", "xyz"},
        {"screen", 10, 50, "xyz", ""},
        {"cartesian", 0.5, 3, "Tea ", "time"},
        {"cartesian", 1.3, 2.1, "1+", "1=2"},
    };
    SetPointSize(18);
    for (const auto &c : cases) {
        SetCoordinateSystem(c.system);
        const std::string whole = std::string(c.first) + c.second;
        const std::string what = std::string(c.system) + " '" + c.first + "' + '" + c.second + "'";
        const PixelSet once = Drawn(whole, c.x, c.y);
        ClearBuffer();
        MovePen(c.x, c.y);
        DrawTextString(c.first);
        EXPECT_DOUBLE_EQ(GetCurrentX(), c.x + TextStringWidth(c.first)) << what;
        DrawTextString(c.second);
        EXPECT_EQ(Painted(), once) << what;
        EXPECT_DOUBLE_EQ(GetCurrentX(), c.x + TextStringWidth(c.first) + TextStringWidth(c.second)) << what;
        EXPECT_DOUBLE_EQ(GetCurrentX(), c.x + TextStringWidth(whole)) << what;
        EXPECT_EQ(GetCurrentY(), c.y) << what;
    }
}

// The pen moves on by the width of what was drawn, which the next string starts after, and
// TextStringWidth says the same: also for a string with a character that the font's own measure
// takes for the end of the text (U+009C) while the text goes on after it.
TEST_F(Text, ThePenMovesOnByTheWidthOfWhatWasDrawn) {
    const char *strings[] = {"Hello", "AV\tfi", "x\xC2\x9Cxyz", "\xC2\x9Cwww"};
    SetPointSize(18);
    for (const char *text : strings) {
        const PixelSet painted = Drawn(text, 20, 60);
        ASSERT_FALSE(painted.empty()) << text;
        const double moved = GetCurrentX() - 20;
        EXPECT_EQ(moved, TextStringWidth(text)) << text;
        EXPECT_LE(BoundsOf(painted).right, 20 + moved) << text << ": ink past the pen";
    }
}

TEST_F(Text, TheLengthIsASixteenBitCount) {
    const struct {
        const char *what;
        std::string text;
        const char *drawsLike;  // Null: nothing at all.
    } cases[] = {
        {"empty", "", nullptr},
        {"65536 bytes count 0", std::string(65536, 'H'), nullptr},
        {"40000 bytes count negative", std::string(40000, 'H'), nullptr},
        {"65537 bytes count 1", std::string(65537, 'H'), "H"},
        {"65539 bytes count 3", "abc" + std::string(65536, 'H'), "abc"},
    };
    for (const auto &c : cases) {
        ClearBuffer();
        MovePen(20, 60);
        DrawTextString(c.text);
        const PixelSet painted = Painted();
        if (!c.drawsLike) {
            EXPECT_TRUE(painted.empty()) << c.what;
            EXPECT_EQ(TextStringWidth(c.text), 0) << c.what;
            EXPECT_EQ(GetCurrentX(), 20) << c.what << ": the pen moved";
        } else {
            EXPECT_EQ(painted, Drawn(c.drawsLike)) << c.what;
            EXPECT_EQ(TextStringWidth(c.text), TextStringWidth(c.drawsLike)) << c.what;
        }
        EXPECT_EQ(GetCurrentY(), 60) << c.what;
    }
}

TEST_F(Text, BytesAreMacOSRoman) {
    SetPointSize(20);
    // 0xD0 and 0xD1 are the en and em dashes, one twice the other; in other one-byte encodings
    // they are two letters of about one width.
    const double en = TextStringWidth("\xD0"), em = TextStringWidth("\xD1");
    EXPECT_GT(en, 4);
    EXPECT_NEAR(em, 2 * en, 1);
    // 0xA5 is a bullet: a small round dot above the baseline, not a yen sign down to it.
    const Box bullet = BoundsOf(Drawn("\xA5", 20, 60));
    EXPECT_LT(bullet.bottom, 60 - 2);
    EXPECT_LE(bullet.bottom - bullet.top, 8);
}

TEST_F(Text, StylesAreBoldAndItalicBits) {
    SetPointSize(20);
    const int styles[] = {0, 1, 2, 3};
    std::vector<PixelSet> drawn(4);
    for (int style : styles) {
        SetStyle(style);
        drawn.at(style) = Drawn(kSample);
        ASSERT_FALSE(drawn.at(style).empty()) << style;
    }
    for (int a : styles) {
        for (int b : styles) {
            if (a < b) {
                EXPECT_NE(drawn.at(a), drawn.at(b)) << a << " and " << b;
            }
        }
    }
    // Bold is wider.
    SetStyle(0);
    const double plainWidth = TextStringWidth(kSample);
    SetStyle(1);
    EXPECT_GT(TextStringWidth(kSample), plainWidth);
    // Other bits are kept and ignored.
    const struct {
        int style, drawsLike;
    } extra[] = {{4, 0}, {5, 1}, {6, 2}, {7, 3}, {-1, 3}, {1 << 20, 0}};
    for (const auto &c : extra) {
        SetStyle(c.style);
        EXPECT_EQ(GetStyle(), c.style);
        EXPECT_EQ(Drawn(kSample), drawn.at(c.drawsLike)) << c.style;
    }
}

TEST_F(Text, SizesBelowOneDrawThePlatformsUsualSize) {
    SetPointSize(12);
    const PixelSet twelve = Drawn(kSample);
    const double ascent = GetFontAscent();
    for (int size : {0, -1, -300}) {
        SetPointSize(size);
        EXPECT_EQ(GetPointSize(), size);
        EXPECT_EQ(Drawn(kSample), twelve) << size;
        EXPECT_EQ(GetFontAscent(), ascent) << size;
    }
    SetPointSize(13);
    EXPECT_NE(Drawn(kSample), twelve);
}

TEST_F(Text, EraseModeClearsTheGlyphsAndLeavesTheGapsBetweenThem) {
    SetPointSize(24);
    const PixelSet glyphs = Drawn(kSample, 20, 60);
    const Box box = BoundsOf(glyphs);
    // A solid black block under the whole string, a line a row.
    ClearBuffer();
    for (int v = box.top - 3; v <= box.bottom + 3; ++v) {
        MovePen(box.left - 3, v);
        DrawLine(box.right - box.left + 6, 0);
    }
    SetEraseMode(true);
    MovePen(20, 60);
    DrawTextString(kSample);
    for (int v = 0; v < kHeight; ++v) {
        for (int h = 0; h < kWidth; ++h) {
            const bool inBlock = h >= box.left - 3 && h <= box.right + 3 && v >= box.top - 3 && v <= box.bottom + 3;
            const std::uint32_t want = inBlock && !glyphs.count({h, v}) ? kBlack : kWhite;
            ASSERT_EQ(osWindow->pixel(h, v), want) << h << "," << v;
        }
    }
    // Painting again afterwards is in the pen color, not in white.
    SetEraseMode(false);
    SetPenColor("Red");
    MovePen(box.left, box.bottom + 10);
    DrawLine(10, 0);
    EXPECT_EQ(osWindow->pixel(box.left + 5, box.bottom + 10), kRed);
}

// --- Errors ----------------------------------------------------------------------------------------

TEST_F(Text, TextInsideARegionFailsAndDrawsNothing) {
    for (int state : {1, 2, 3}) {
        MovePen(20, 60);
        regionState = RegionState(state);
        EXPECT_EQ(ErrorOf([] { DrawTextString("Hi"); }), "Text strings are illegal inside a region") << state;
        EXPECT_EQ(GetCurrentX(), 20) << state;
        EXPECT_EQ(GetCurrentY(), 60) << state;
        EXPECT_EQ(regionState, state);
        EXPECT_TRUE(Painted().empty()) << state;
    }
}

TEST_F(Text, AStoredFontThatNoLongerResolvesIsAnInternalError) {
    textFont = "No Such Font";
    const struct {
        const char *what;
        std::function<void()> call;
    } cases[] = {
        {"DrawTextString", [] { DrawTextString("Hi"); }},
        {"TextStringWidth", [] { TextStringWidth("Hi"); }},
        {"GetFontAscent", [] { GetFontAscent(); }},
        {"GetFontDescent", [] { GetFontDescent(); }},
        {"GetFontHeight", [] { GetFontHeight(); }},
    };
    for (const auto &c : cases) {
        MovePen(20, 60);
        EXPECT_EQ(ErrorOf(c.call), "Internal error: illegal font") << c.what;
        EXPECT_EQ(GetCurrentX(), 20) << c.what;
        EXPECT_TRUE(Painted().empty()) << c.what;
        // The bracket let go of the buffer on the way out.
        ASSERT_TRUE(osLock->try_lock()) << c.what;
        osLock->unlock();
    }
    EXPECT_EQ(GetFont(), "No Such Font");
    textFont = "Default";
    EXPECT_FALSE(Drawn("Hi").empty());
}

// --- Saved states ------------------------------------------------------------------------------------

// Everything a saved state can hold or must leave alone, as the getters and the state show it.
struct Observed {
    double x, y;
    std::string font;
    int size, style;
    bool erase;
    std::string color;
    double red, green, blue;
    std::string system;
    int region;
    bool operator==(const Observed &) const = default;
};

Observed Observe() {
    return {GetCurrentX(), GetCurrentY(), GetFont(),    GetPointSize(),       GetStyle(), GetEraseMode(),
            GetPenColor(), penColor.red,  penColor.green, penColor.blue, GetCoordinateSystem(), regionState};
}

std::ostream &operator<<(std::ostream &out, const Observed &o) {
    return out << "(" << o.x << "," << o.y << " " << o.font << " " << o.size << " " << o.style << " erase " << o.erase
               << " " << o.color << " " << o.red << "/" << o.green << "/" << o.blue << " " << o.system << " region "
               << o.region << ")";
}

void ChangeEverythingSaved(double x, const char *color, const char *font, int size, int style, bool erase) {
    MovePen(x, x / 2);
    SetPenColor(color);
    SetFont(font);
    SetPointSize(size);
    SetStyle(style);
    SetEraseMode(erase);
}

TEST_F(Text, SavedStates) {
    const char *kNoSave = "RestoreGraphicsState called before SaveGraphicsState";
    const struct {
        const char *what;
        std::function<void()> run;
    } cases[] = {
        {"restoring with nothing saved fails and changes nothing",
         [&] {
             ChangeEverythingSaved(7, "Blue", "DejaVu Serif", 14, 2, true);
             const Observed before = Observe();
             EXPECT_EQ(ErrorOf(RestoreGraphicsState), kNoSave);
             EXPECT_EQ(Observe(), before);
         }},
        {"a restore brings back every saved setting",
         [&] {
             ChangeEverythingSaved(7.25, "Blue", "dejavu serif", 14, 2, true);
             const Observed before = Observe();
             SaveGraphicsState();
             ChangeEverythingSaved(100, "Red", "System", 30, 3, false);
             EXPECT_NE(Observe(), before);
             RestoreGraphicsState();
             EXPECT_EQ(Observe(), before);
             EXPECT_EQ(ErrorOf(RestoreGraphicsState), kNoSave);
         }},
        {"saves nest and unwind in reverse order",
         [&] {
             ChangeEverythingSaved(1, "Green", "Default", 9, 0, false);
             const Observed first = Observe();
             SaveGraphicsState();
             ChangeEverythingSaved(2, "Cyan", "DejaVu Sans Mono", 20, 1, true);
             const Observed second = Observe();
             SaveGraphicsState();
             ChangeEverythingSaved(3, "Magenta", "Chicago", 40, 5, false);
             RestoreGraphicsState();
             EXPECT_EQ(Observe(), second);
             RestoreGraphicsState();
             EXPECT_EQ(Observe(), first);
             EXPECT_EQ(ErrorOf(RestoreGraphicsState), kNoSave);
             EXPECT_EQ(Observe(), first);
         }},
        {"a mixed color comes back as Custom RGB with its intensities",
         [&] {
             SetPenColorRGB(0.25, 0.5, 0.75);
             SaveGraphicsState();
             SetPenColor("Yellow");
             RestoreGraphicsState();
             EXPECT_EQ(GetPenColor(), "Custom RGB");
             EXPECT_EQ(penColor.red, 0.25);
             EXPECT_EQ(penColor.green, 0.5);
             EXPECT_EQ(penColor.blue, 0.75);
         }},
        {"a color defined again in between comes back as it was kept",
         [&] {
             DefineColor("Saved Teal", 0, 0.5, 0.5);
             SetPenColor("Saved Teal");
             MovePen(2, 2);
             DrawLine(0, 0);
             const std::uint32_t teal = osWindow->pixel(2, 2);
             SaveGraphicsState();
             DefineColor("Saved Teal", 1, 0, 0);
             SetPenColor("Saved Teal");
             RestoreGraphicsState();
             EXPECT_EQ(GetPenColor(), "Saved Teal");
             EXPECT_EQ(penColor.red, 0);
             EXPECT_EQ(penColor.green, 0.5);
             MovePen(4, 4);
             DrawLine(0, 0);
             EXPECT_EQ(osWindow->pixel(4, 4), teal);
             // The table keeps its own, later definition.
             SetPenColor("Saved Teal");
             EXPECT_EQ(penColor.red, 1);
         }},
        {"the coordinate system and the region are not part of it",
         [&] {
             MovePen(1.5, 2.5);
             SaveGraphicsState();
             SetCoordinateSystem("cartesian");
             regionState = RegionState(kRegionStarted);
             MovePen(3, 1);
             RestoreGraphicsState();
             EXPECT_EQ(GetCoordinateSystem(), "cartesian");
             EXPECT_EQ(regionState, 1);
             // The position comes back as the numbers kept, not converted to the new units.
             EXPECT_EQ(GetCurrentX(), 1.5);
             EXPECT_EQ(GetCurrentY(), 2.5);
             regionState = RegionState(kNoRegion);
         }},
        {"an unknown name set in between leaves the saved font alone",
         [&] {
             SetFont("DejaVu Serif");
             SaveGraphicsState();
             SetFont("No Such Font");
             SetFont("Default");
             RestoreGraphicsState();
             EXPECT_EQ(GetFont(), "DejaVu Serif");
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.run();
        EXPECT_EQ(stateStack, nullptr);
    }
}

}  // namespace
