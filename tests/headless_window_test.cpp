// SPDX-License-Identifier: Zlib
// The headless window's files: numbered frames for each picture that differs from the one
// before, the snapshot replaced whole while the program runs and written last at the end, both
// with the bytes Qt's PNG encoder gives those pixels, and a failed write reported.
#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "console/framework/framework_app.h"
#include "graphics/services/headless.h"
#include "graphics/services/qt/png_encoder.h"
#include "graphics/services/surface.h"

int Main() { return 0; }  // The hosts are linked in; this program never runs them.

namespace {

using namespace vantry;
using namespace vantry::gfx;
namespace fs = std::filesystem;

constexpr int kWidth = 40, kHeight = 30;

std::string Contents(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The file the window's encoder makes of the surface's pixels (which decodes to them: the
// encoder's own test).
std::string Encoded(const Surface &surface) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    surface.copyPixels(reinterpret_cast<std::uint32_t *>(image.bits()));
    return EncodePng(image).toStdString();
}

class HeadlessFiles : public ::testing::Test {
protected:
    void SetUp() override {
        char folder[] = "/tmp/headless-window-XXXXXX";
        ASSERT_TRUE(mkdtemp(folder));
        scratch_ = folder;
        surface_ = Surface::Create({0, 0, kHeight, kWidth});
        ASSERT_TRUE(surface_);
    }
    void TearDown() override { fs::remove_all(scratch_); }

    // A window writing to these files ("" for none); the frames' folder is there already, as
    // the host leaves it.
    std::unique_ptr<GraphicsWindow> window(const fs::path &snapshot, const fs::path &frames) {
        HeadlessSettings settings;
        settings.snapshotPath = snapshot;
        settings.framesFolder = frames;
        if (!frames.empty()) fs::create_directories(frames);
        ConfigureHeadlessWindow(std::move(settings));
        return std::unique_ptr<GraphicsWindow>(GraphicsWindow::Create({100, 0, 100 + kHeight, kWidth}));
    }
    void line(int h) {
        surface_->moveTo(h, 0);
        surface_->lineTo(h, kHeight - 1);
    }

    fs::path scratch_;
    std::unique_ptr<Surface> surface_;
};

// The fast PNG files decode to exactly the picture, at every width (rows of odd lengths) and
// for every color.
TEST(PngEncoder, FilesDecodeToTheSamePixels) {
    std::srand(7);
    for (const QSize size : {QSize(1, 1), QSize(3, 2), QSize(504, 288), QSize(17, 33)}) {
        QImage picture(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) picture.setPixel(x, y, qRgb(std::rand() % 256, std::rand() % 256, std::rand() % 256));
        }
        const QByteArray file = vantry::gfx::EncodePng(picture);
        QImage decoded;
        ASSERT_TRUE(decoded.loadFromData(file, "PNG")) << size.width() << "x" << size.height();
        EXPECT_EQ(decoded.convertToFormat(QImage::Format_RGB32), picture) << size.width() << "x" << size.height();
    }
    EXPECT_TRUE(vantry::gfx::EncodePng(QImage()).isEmpty());
}

TEST_F(HeadlessFiles, FramesForEachChangeAndTheSnapshotLast) {
    const fs::path frames = scratch_ / "frames", snapshot = scratch_ / "final.png";
    const auto shown = window(snapshot, frames);
    std::vector<std::string> expected;
    auto copy = [&] { shown->copyFrom(*surface_); };

    copy();  // White: the first frame.
    expected.push_back(Encoded(*surface_));
    copy();  // The same again: no frame.
    line(3);
    copy();
    expected.push_back(Encoded(*surface_));
    surface_->erase(surface_->bounds());
    copy();  // Back to white: new against the frame before it.
    expected.push_back(Encoded(*surface_));
    line(7);
    for (int i = 0; i < 30; ++i) {  // A run of changes, one frame each.
        line(8 + i);
        copy();
        expected.push_back(Encoded(*surface_));
    }
    line(39);  // Drawn after the last copy: the end's copy picks it up.
    copy();
    expected.push_back(Encoded(*surface_));

    EXPECT_EQ(shown->finishOutput(), "");
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(frames)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), expected.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(names[i], FrameName(int(i) + 1));
        EXPECT_TRUE(Contents(frames / names[i]) == expected[i]) << names[i];
    }
    EXPECT_TRUE(Contents(snapshot) == expected.back());
    // Nothing but the snapshot and the frames: no temporary file left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch_), fs::directory_iterator()), 2);
}

TEST_F(HeadlessFiles, TheSnapshotIsWrittenWhileTheProgramRuns) {
    const fs::path snapshot = scratch_ / "running.png";
    const auto shown = window(snapshot, "");
    line(5);
    shown->copyFrom(*surface_);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(snapshot) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(snapshot)) << "no snapshot before the end";
    EXPECT_TRUE(Contents(snapshot) == Encoded(*surface_));
    EXPECT_EQ(shown->finishOutput(), "");
}

// The file that cannot be written is named. With both gone, the first to fail is: the frame,
// written on the copying thread, or the snapshot, whose writer thread may get there first.
TEST_F(HeadlessFiles, AFailedWriteIsReported) {
    const fs::path gone = scratch_ / "gone", snapshot = gone / "final.png", frames = gone / "frames";
    const fs::path frame = frames / FrameName(1);
    struct Case {
        fs::path snapshot, frames;
        std::vector<fs::path> named;  // One of these.
    };
    const Case cases[] = {{snapshot, "", {snapshot}}, {"", frames, {frame}}, {snapshot, frames, {frame, snapshot}}};
    for (const Case &c : cases) {
        const auto shown = window(c.snapshot, c.frames);
        fs::remove_all(gone);
        shown->copyFrom(*surface_);
        const std::string failure = shown->finishOutput();
        EXPECT_TRUE(std::any_of(c.named.begin(), c.named.end(),
                                [&](const fs::path &path) { return failure.rfind("cannot write " + path.string() + ": ", 0) == 0; }))
            << "snapshot '" << c.snapshot << "', frames '" << c.frames << "': " << failure;
    }
}

TEST_F(HeadlessFiles, WithoutFilesNothingIsWritten) {
    const auto shown = window("", "");
    line(1);
    shown->copyFrom(*surface_);
    EXPECT_EQ(shown->shownPixel(1, 0), 0xFF000000u);
    EXPECT_EQ(shown->finishOutput(), "");
    EXPECT_TRUE(fs::is_empty(scratch_));
}

}  // namespace

int main(int argc, char **argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!GTEST_FLAG_GET(list_tests)) fw::CreateHeadlessApplication({});
    return RUN_ALL_TESTS();
}
