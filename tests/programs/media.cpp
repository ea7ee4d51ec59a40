// SPDX-License-Identifier: Zlib
// A student program with a picture and a sound: Pictures/badge.png drawn with its lower-left
// corner one inch in from the window's, then Sounds/tone.wav played to its end. What happened
// goes to the file named by MEDIA_OUT, a line at a time: "drawn", then "played MILLISECONDS".
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vantry.h>

namespace {

void Report(const std::string &line) {
    const char *path = std::getenv("MEDIA_OUT");
    if (!path) return;
    if (std::FILE *out = std::fopen(path, "a")) {
        std::fprintf(out, "%s\n", line.c_str());
        std::fclose(out);
    }
}

}  // namespace

int Main() {
    InitGraphics();
    SetWindowTitle("Media");
    MovePen(1, 1);
    DrawNamedPicture("badge.png");
    MovePen(1 + GetPictureWidth("badge.png"), 1);
    DrawLine(0.5, 0);
    UpdateDisplay();
    Report("drawn");
    const auto start = std::chrono::steady_clock::now();
    PlayNamedSound("tone.wav");
    const auto took = std::chrono::steady_clock::now() - start;
    Report("played " + std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
    return 0;
}
