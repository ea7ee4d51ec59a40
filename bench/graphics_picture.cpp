// SPDX-License-Identifier: Zlib
// A named picture against its floor: a 256 x 256 PNG read with QImageReader and drawn with one
// QPainter under a std::mutex, every time, as DrawNamedPicture reads it afresh on every call.
// Run with no window system, as the terminal host does, from a scratch folder holding Pictures/.
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <unistd.h>
#include <vantry.h>

#include "tests/support/graphics_seam.h"

int Main() { return 0; }  // The hosts are linked in; this program never runs them.

namespace {

namespace fs = std::filesystem;

// A 256 x 256 picture of smooth gradients and noise, so that it compresses like a photo-ish
// image, not like a flat color.
const fs::path &Scratch() {
    static const fs::path dir = [] {
        char pattern[] = "/tmp/vantry-picture-bench-XXXXXX";
        fs::path made = mkdtemp(pattern);
        fs::create_directories(made / "Pictures");
        QImage image(256, 256, QImage::Format_RGB32);
        std::srand(1);
        for (int y = 0; y < 256; ++y) {
            for (int x = 0; x < 256; ++x) image.setPixel(x, y, qRgb(x, y, (x * y + std::rand() % 32) & 255));
        }
        image.save(QString::fromStdString((made / "Pictures" / "photo.png").string()), "PNG");
        fs::current_path(made);
        std::atexit([] { fs::remove_all(Scratch()); });
        return made;
    }();
    return dir;
}

void FloorPicture(benchmark::State &state) {
    const QString path = QString::fromStdString((Scratch() / "Pictures" / "photo.png").string());
    QImage buffer(504, 288, QImage::Format_RGB32);
    buffer.fill(Qt::white);
    QPainter painter(&buffer);
    std::mutex lock;
    for (auto _ : state) {
        QImageReader reader(path);
        QImage image;
        if (!reader.read(&image)) state.SkipWithError("cannot read the picture");
        std::lock_guard hold(lock);
        painter.drawImage(QPoint(100, 20), image);
    }
    state.SetItemsProcessed(state.iterations());
}

void Picture(benchmark::State &state) {
    Scratch();
    vantry::seam::StartHeadless();
    if (!vantry::seam::initialized) InitGraphics();
    SetCoordinateSystem("screen");
    MovePen(100, 20);
    for (auto _ : state) DrawNamedPicture("photo.png");
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(FloorPicture);
BENCHMARK(Picture);

}  // namespace
