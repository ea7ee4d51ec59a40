// SPDX-License-Identifier: Zlib
// Named pictures, with no window system, as in the terminal host (72 pixels per inch, a 7 x 4
// inch window). Each test runs in a scratch folder whose "Pictures" folder the test fills with
// small images of its own making.
#include <QBuffer>
#include <QColor>
#include <QImage>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <string>
#include <unistd.h>
#include <vantry.h>

#include "tests/support/error_of.h"

#include "tests/support/graphics_fixture.h"

// Linked with the library's hosts, which run a student program; these tests never start it.
int Main() { return 0; }

namespace {

namespace fs = std::filesystem;
using namespace graphics_fixture;

// A 1 x 1 GIF whose one pixel is red: Qt reads GIF but does not write it.
const char kRedGif[] =
    "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02"
    "D\x01\x00;";

// Every pixel a color of its own: red from the column, green from the row.
QImage Gradient(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(10 + 7 * x, 20 + 9 * y, 200));
    }
    return image;
}

void WriteBytes(const fs::path &path, const std::string &bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string PngBytes(const QImage &image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// A scratch folder as the working directory, with Pictures/ and Pictures/sub/ in it.
class InScratch {
public:
    InScratch() {
        char pattern[] = "/tmp/vantry-pictures-XXXXXX";
        dir_ = mkdtemp(pattern);
        fs::create_directories(dir_ / "Pictures" / "sub");
        old_ = fs::current_path();
        fs::current_path(dir_);
    }
    ~InScratch() {
        fs::current_path(old_);
        fs::remove_all(dir_);
    }
    fs::path pictures() const { return dir_ / "Pictures"; }

private:
    fs::path dir_, old_;
};

// The CRC-32 that closes each PNG chunk.
std::uint32_t Crc32(const std::string &bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

// The pictures every test has: one of each format, and the broken ones.
void MakePictures(const fs::path &pictures) {
    ASSERT_TRUE(Gradient(30, 20).save(QString::fromStdString((pictures / "gradient.png").string()), "PNG"));
    ASSERT_TRUE(Gradient(16, 8).save(QString::fromStdString((pictures / "photo.jpg").string()), "JPEG"));
    ASSERT_TRUE(Gradient(5, 7).save(QString::fromStdString((pictures / "sub" / "small.bmp").string()), "BMP"));
    WriteBytes(pictures / "red.gif", std::string(kRedGif, sizeof kRedGif - 1));
    WriteBytes(pictures / "shape.svg",
               "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='25'>"
               "<rect x='0' y='0' width='40' height='25' fill='#00ff00'/></svg>");
    WriteBytes(pictures / "notes.png", "These are my notes, not a picture.\n");
    WriteBytes(pictures / "empty.png", "");
    const std::string png = PngBytes(Gradient(30, 20));
    WriteBytes(pictures / "cut.png", png.substr(0, png.size() / 2));
    // A well-formed header that declares 100000 x 100000 pixels over the small image's data.
    std::string huge = png;
    const char size[] = {0, 1, char(0x86), char(0xA0), 0, 1, char(0x86), char(0xA0)};
    huge.replace(16, 8, size, 8);
    const std::uint32_t crc = Crc32(huge.substr(12, 17));  // The chunk's type and data.
    for (int i = 0; i < 4; ++i) huge[29 + i] = char(crc >> (24 - 8 * i));
    WriteBytes(pictures / "huge.png", huge);
    fs::create_directory(pictures / "folder.png");
    // Named like pictures, but not files: opening a FIFO would wait for a writer for ever.
    mkfifo((pictures / "fifo.png").c_str(), 0644);
    std::error_code exists;
    fs::create_symlink("loop.png", pictures / "loop.png", exists);
}

TEST(PicturesBeforeGraphics, AreMeasuredAtTheScreensResolutionButNotDrawn) {
    InScratch scratch;
    MakePictures(scratch.pictures());
    EXPECT_DOUBLE_EQ(GetPictureWidth("gradient.png"), 30.0 / 72);
    EXPECT_DOUBLE_EQ(GetPictureHeight("gradient.png"), 20.0 / 72);
    EXPECT_EQ(ErrorOf([] { DrawNamedPicture("gradient.png"); }), "InitGraphics has not been called");
}

class Pictures : public GraphicsTest {
protected:
    void SetUp() override {
        MakePictures(scratch_.pictures());
        SetCoordinateSystem("cartesian");
        ResetDrawing();
    }
    void TearDown() override {
        GraphicsTest::TearDown();
        SetCoordinateSystem("cartesian");
    }

    // Every buffer pixel: the image's own where it was drawn with its top-left at (left, top),
    // white elsewhere.
    static void ExpectDrawnAt(const QImage &image, int left, int top, const std::string &what) {
        int wrong = 0;
        for (int v = 0; v < kHeight && wrong < 10; ++v) {
            for (int h = 0; h < kWidth && wrong < 10; ++h) {
                const int x = h - left, y = v - top;
                const bool inside = x >= 0 && y >= 0 && x < image.width() && y < image.height();
                const std::uint32_t want = inside ? image.pixel(x, y) : kWhite;
                if (osWindow->pixel(h, v) != want) {
                    ADD_FAILURE() << what << ": pixel " << h << "," << v << " is " << std::hex << osWindow->pixel(h, v)
                                  << ", not " << want;
                    ++wrong;
                }
            }
        }
    }

    InScratch scratch_;
};

TEST_F(Pictures, EachFormatHasItsNaturalSizeInBothSystems) {
    const struct {
        const char *name;
        int width, height;
    } cases[] = {{"gradient.png", 30, 20}, {"photo.jpg", 16, 8}, {"sub/small.bmp", 5, 7}, {"red.gif", 1, 1},
                 {"shape.svg", 40, 25}};
    for (const auto &c : cases) {
        SetCoordinateSystem("screen");
        EXPECT_EQ(GetPictureWidth(c.name), c.width) << c.name;
        EXPECT_EQ(GetPictureHeight(c.name), c.height) << c.name;
        SetCoordinateSystem("cartesian");
        EXPECT_DOUBLE_EQ(GetPictureWidth(c.name), c.width / 72.0) << c.name;
        EXPECT_DOUBLE_EQ(GetPictureHeight(c.name), c.height / 72.0) << c.name;
    }
}

TEST_F(Pictures, TheCornerSitsAtThePenAndThePenStays) {
    const QImage gradient = Gradient(30, 20);
    const struct {
        const char *system;
        double x, y;
        int left, top;  // Where the picture's top-left pixel lands.
    } cases[] = {
        {"screen", 0, 0, 0, 0},
        {"screen", 10, 20, 10, 20},
        {"screen", 490, 280, 490, 280},  // Cut off at the buffer's edges.
        {"cartesian", 0, 0, 0, kHeight - 20},  // The lower-left corner at the window's.
        {"cartesian", 1, 1, 72, 216 - 20},    // The pen's row is just below the picture.
        {"screen", -5, -3, -5, -3},
    };
    for (const auto &c : cases) {
        SetUp();
        SetCoordinateSystem(c.system);
        MovePen(c.x, c.y);
        DrawNamedPicture("gradient.png");
        const std::string what = std::string(c.system) + " at " + std::to_string(c.x) + "," + std::to_string(c.y);
        ExpectDrawnAt(gradient, c.left, c.top, what);
        EXPECT_EQ(GetCurrentX(), c.x) << what;
        EXPECT_EQ(GetCurrentY(), c.y) << what;
    }
}

TEST_F(Pictures, OtherFormatsDrawTheirPixels) {
    SetCoordinateSystem("screen");
    MovePen(100, 50);
    DrawNamedPicture("red.gif");
    EXPECT_EQ(osWindow->pixel(100, 50), 0xFFFF0000u);
    EXPECT_EQ(osWindow->pixel(101, 50), kWhite);
    DrawNamedPicture("sub/small.bmp");
    ExpectDrawnAt(Gradient(5, 7), 100, 50, "bmp over the gif");
    MovePen(200, 100);
    DrawNamedPicture("shape.svg");
    EXPECT_EQ(osWindow->pixel(200, 100), 0xFF00FF00u);
    EXPECT_EQ(osWindow->pixel(239, 124), 0xFF00FF00u);
    EXPECT_EQ(osWindow->pixel(240, 124), kWhite);
    EXPECT_EQ(osWindow->pixel(239, 125), kWhite);
    MovePen(300, 100);
    DrawNamedPicture("photo.jpg");  // Lossy: near the gradient's colors.
    EXPECT_NEAR(qRed(osWindow->pixel(300 + 15, 100 + 7)), 10 + 7 * 15, 24);
    EXPECT_NEAR(qGreen(osWindow->pixel(300 + 15, 100 + 7)), 20 + 9 * 7, 24);
}

TEST_F(Pictures, APictureInsideARegionIsDrawnAtOnce) {
    SetCoordinateSystem("screen");
    StartFilledRegion(1);
    MovePen(10, 10);
    DrawNamedPicture("gradient.png");
    ExpectDrawnAt(Gradient(30, 20), 10, 10, "inside a region");
    EXPECT_EQ(regionState, 1);
    EndFilledRegion();
}

TEST_F(Pictures, EveryFailureHasItsMessageAndDrawsNothing) {
    const std::string missing = ".  Make sure that it exists and is in the Pictures folder.";
    const struct {
        const char *name;
        std::string error;
    } cases[] = {
        {"nothing.png", "Cannot find picture named nothing.png" + missing},
        {"sub/nothing.png", "Cannot find picture named sub/nothing.png" + missing},
        {"Gradient.PNG", "Cannot find picture named Gradient.PNG" + missing},  // No case folding.
        {"gradient", "Cannot find picture named gradient" + missing},          // No extension added.
        {"folder.png", "Cannot use picture named folder.png: it is a folder, not a file"},
        {"fifo.png", "Cannot use picture named fifo.png: it is not a regular file (a FIFO, a device or a socket)"},
        {"loop.png", "Cannot use picture named loop.png: Too many levels of symbolic links"},
        {"notes.png", "Invalid picture format: notes.png"},
        {"empty.png", "Invalid picture format: empty.png"},
        {"cut.png", "Could not open picture: cut.png"},
        {"huge.png", "Could not open picture: huge.png"},
    };
    SetCoordinateSystem("screen");
    for (const auto &c : cases) {
        MovePen(5, 5);
        EXPECT_EQ(ErrorOf([&] { DrawNamedPicture(c.name); }), c.error) << c.name;
        EXPECT_EQ(ErrorOf([&] { GetPictureWidth(c.name); }), c.error) << c.name;
        EXPECT_EQ(ErrorOf([&] { GetPictureHeight(c.name); }), c.error) << c.name;
    }
    ExpectDrawnAt(QImage(), 0, 0, "after the failures");
    // The lock was never taken: drawing goes on.
    DrawNamedPicture("gradient.png");
    ExpectDrawnAt(Gradient(30, 20), 5, 5, "afterwards");
}

}  // namespace
