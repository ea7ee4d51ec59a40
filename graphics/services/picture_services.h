// SPDX-License-Identifier: Zlib
// Reading image files as pictures: an importer for a file whose format a reader recognises, and
// the picture it makes. No Qt types here: the Qt side is qt/qt_picture.cpp. Used on the student
// thread, outside the drawing bracket; the surface draws a picture (surface.h).
// May use: the framework (console/framework/) and the standard library (the platform layer's interface).
#pragma once

#include <memory>
#include <string>

#include "graphics/services/surface.h"

namespace vantry::gfx {

class Picture {
public:
    virtual ~Picture() = default;
    // The picture's frame in pixels: its natural size, from (0, 0).
    virtual PixelRect bounds() const = 0;
    // Whether the import gave any pixels at all.
    virtual bool hasData() const = 0;
};

class GraphicsImporter {
public:
    virtual ~GraphicsImporter() = default;
    // 0 and the picture, or a non-zero status when the file's data cannot be decoded.
    virtual int getAsPicture(std::unique_ptr<Picture> &picture) = 0;
};

// 0 and an importer when some reader recognises the file's image format; non-zero otherwise.
int GetGraphicsImporterForFile(const std::string &path, std::unique_ptr<GraphicsImporter> &importer);

}  // namespace vantry::gfx
