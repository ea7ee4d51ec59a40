// SPDX-License-Identifier: Zlib
// The floor for writing an animation's frames: zlib at its fastest level (through Qt, as the
// library uses it) over each frame's raw pixels, 32 bits a pixel as the window holds them, with
// no PNG around it and no file. Reads the frames a run wrote and prints the seconds the
// compression of all of them took, the median of RUNS passes.
// usage: frames_floor FOLDER [RUNS]
#include <QByteArray>
#include <QDir>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: frames_floor FOLDER [RUNS]\n");
        return 2;
    }
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    std::vector<QImage> frames;
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    for (const QString &name : folder.entryList({"frame-*.png"}, QDir::Files, QDir::Name)) {
        frames.push_back(QImage(folder.filePath(name)).convertToFormat(QImage::Format_RGB32));
    }
    if (frames.empty()) {
        std::fprintf(stderr, "frames_floor: no frames in %s\n", argv[1]);
        return 1;
    }
    std::vector<double> seconds;
    qsizetype total = 0;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        for (const QImage &frame : frames) {
            const QByteArray raw = QByteArray::fromRawData(reinterpret_cast<const char *>(frame.constBits()), frame.sizeInBytes());
            total += qCompress(raw, 1).size();
        }
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(seconds.begin(), seconds.end());
    std::printf("%.4f\n", seconds[seconds.size() / 2]);
    return total > 0 ? 0 : 1;
}
