// SPDX-License-Identifier: Zlib
// Named pictures: image files in the "Pictures" folder beside the program, loaded afresh by each
// call, measured in current units and drawn at their own pixel size with a corner at the pen.
// May use: common/, errors/, strings/, the framework and graphics/services/; never console/ or sound/.
#include <cstdint>
#include <memory>
#include <vantry/errors.h>
#include <vantry/graphics.h>

#include "graphics/bracket.h"
#include "graphics/services/picture_services.h"
#include "graphics/state.h"
#include "graphics/services/window_services.h"
#include "common/file_lookup.h"

namespace vantry::gfx {
namespace {

// Raises the picture's error, or gives the picture, which the caller owns.
std::unique_ptr<Picture> GetPictHandle(const std::string &name) {
    std::unique_ptr<Picture> handle;
    FSSpec file;
    const int lookup = GetFSSpec("Pictures", name, &file);
    if (const std::string why = WhyNotAFile(lookup, name); !why.empty()) {
        Error("Cannot use picture named " + name + ": " + why);
    }
    if (lookup == 0) {
        std::unique_ptr<GraphicsImporter> importer;
        if (GetGraphicsImporterForFile(file.path, importer) != 0) Error("Invalid picture format: " + name);
        if (importer->getAsPicture(handle) != 0) Error("Could not open picture: " + name);
    }
    if (!handle || !handle->hasData()) {
        Error("Cannot find picture named " + name + ".  Make sure that it exists and is in the Pictures folder.");
    }
    return handle;
}

// Before InitGraphics the resolution has not been read yet: read it now for the conversion.
double ToUnits(int pixels, bool across) {
    if (student.screenCoords) return pixels;
    int resolution = across ? student.xResolution : student.yResolution;
    if (!student.initialized) {
        int h, v;
        ScreenRes(h, v);
        resolution = across ? h : v;
    }
    return double(pixels) / resolution;
}

}  // namespace
}  // namespace vantry::gfx

using namespace vantry::gfx;

double GetPictureWidth(std::string name) {
    const std::unique_ptr<Picture> handle = GetPictHandle(name);
    return ToUnits(RectWidth(handle->bounds()), true);
}

double GetPictureHeight(std::string name) {
    const std::unique_ptr<Picture> handle = GetPictHandle(name);
    return ToUnits(RectHeight(handle->bounds()), false);
}

void DrawNamedPicture(std::string name) {
    InitCheck();
    const std::unique_ptr<Picture> handle = GetPictHandle(name);  // Before the bracket.
    DrawingBracket bracket;
    bracket.prepare();
    PixelRect r = handle->bounds();
    const int width = RectWidth(r), height = RectHeight(r);
    // The upper-left corner at the pen in "screen"; the lower-left in "cartesian", where the
    // pen's row is the one just below the picture.
    const std::int16_t left = std::int16_t(ScaleX(student.cx));
    const std::int16_t top = student.screenCoords ? std::int16_t(ScaleY(student.cy))
                                                  : std::int16_t(std::int64_t(ScaleY(student.cy)) - height);
    r = {top, left, std::int16_t(top + height), std::int16_t(left + width)};
    Surface *buffer = bracket.surface();
    if (buffer && AreNumbers({student.cx, student.cy})) buffer->drawPicture(*handle, r);
}
