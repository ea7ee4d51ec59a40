// SPDX-License-Identifier: Zlib
// The drawing surface: an off-screen buffer in device pixels, (0, 0) at the top left, y down,
// with a pen, a foreground color and pen and text modes. No Qt types here: the Qt side is
// qt/qt_surface.cpp. Drawn on by the program's threads, inside the drawing bracket except while
// a region's outline is recorded (below); its pixels are also read by the copy to the window
// (copyPixels), on the main thread or in UpdateDisplay, under the same buffer lock.
// May use: the framework (console/framework/) and the standard library (the platform layer's interface).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace vantry::gfx {

// A rectangle in device pixels, from the top left with y down, of four 16-bit fields in this
// order (not the framework's fw::PointRect, in points from the bottom left). Stroked shapes
// inscribed in it, fills and erasing all stay inside it: columns left..right-1, rows top..bottom-1.
struct PixelRect {
    std::int16_t top = 0, left = 0, bottom = 0, right = 0;
    bool operator==(const PixelRect &) const = default;
};

// Pen modes: paint in the foreground color, or clear to the background (white).
inline constexpr int kPenPaint = 8;
inline constexpr int kPenClear = 11;
// Text modes: glyphs painted in the foreground color, or cleared to the background.
inline constexpr int kTextPaint = 1;
inline constexpr int kTextClear = 3;

// A pixel as the library hands it over: 16 bits a coordinate, as in PixelRect.
struct PixelPoint {
    std::int16_t h = 0, v = 0;
};

struct FontMetrics {
    int ascent = 0, descent = 0, leading = 0;
};

class Picture;

class Surface {
public:
    // A white buffer of the rectangle's size; null when it cannot be made.
    static std::unique_ptr<Surface> Create(PixelRect bounds);
    virtual ~Surface() = default;

    virtual PixelRect bounds() const = 0;  // (0, 0) at the top left, the buffer's size.

    // --- State -------------------------------------------------------------------------------
    virtual void setForeColor(std::uint16_t red, std::uint16_t green, std::uint16_t blue) = 0;
    virtual void setPenMode(int mode) = 0;   // kPenPaint or kPenClear.
    virtual void setTextMode(int mode) = 0;  // kTextPaint or kTextClear.
    virtual int penMode() const = 0;
    virtual int textMode() const = 0;
    // Lines and ovals this many pixels wide (1 or more), centred on their path with round ends
    // and corners; 1 is the one-pixel line below. Fills are not affected.
    virtual void setPenWidth(int pixels) = 0;
    // Blended edges for lines, ovals, fills and text: each pixel takes the pen color by how much
    // of it the shape covers. Off: every pixel is the pen's or untouched.
    virtual void setSmoothing(bool on) = 0;

    // --- Painting ----------------------------------------------------------------------------
    virtual void erase(PixelRect rect) = 0;  // To white, whatever the modes.
    // One-pixel lines that include both end pixels (wider ones with the pen width); the end
    // becomes the pen position.
    virtual void moveTo(int h, int v) = 0;
    virtual void lineTo(int h, int v) = 0;
    // Lines from the pen through each point in turn: the same as a lineTo to each, in one call.
    virtual void lineThrough(const PixelPoint *points, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) lineTo(points[i].h, points[i].v);
    }
    // The oval inscribed in rect, or an arc of it: whole degrees clockwise from 12 o'clock; a
    // magnitude of 360 or more is the whole oval.
    virtual void frameOval(PixelRect rect) = 0;
    virtual void frameArc(PixelRect rect, int startAngle, int arcAngle) = 0;
    // Between openRegion and the close, lines and ovals record an outline instead of painting.
    // A moveTo to the point where the outline is continues it; anywhere else it starts a new
    // closed contour. The fill paints the pixels whose centres the outline encloses an odd
    // number of times with an 8x8 pattern tiled on the buffer's grid: pixel (h, v) takes bit
    // 7 - (h mod 8) of byte v mod 8, 1 bits in the foreground and 0 bits in white. False when
    // the enclosed area could not be made, with nothing painted; the recording has ended.
    // While it records, moveTo, lineTo, lineThrough and frameOval touch the outline and the pen
    // position alone, which only the drawing thread uses (a copy to the window reads only the
    // pixels): they, openRegion and discardRegion need no lock then; the fill does.
    virtual void openRegion() = 0;
    virtual bool closeRegionAndFill(const std::uint8_t pattern[8]) = 0;
    virtual void discardRegion() = 0;  // Ends the recording, painting nothing.

    // --- Text --------------------------------------------------------------------------------
    virtual int fontNumber(const std::string &name) = 0;  // 0 when the name has none.
    // The number of the installed family that the machine's font settings give in place of a
    // font it lacks, or failing that in place of generic ("serif", "sans-serif", "monospace");
    // 0 (the system font) when neither is a family here. The same for a name all the surface's life.
    virtual int standInFontNumber(const std::string &name, const std::string &generic) = 0;
    virtual void setTextFont(int number) = 0;
    virtual void setTextSize(int pointSize) = 0;
    virtual void setTextFace(int style) = 0;
    virtual FontMetrics fontMetrics() = 0;
    // The installed family the text settings draw in, as the platform resolved it, in UTF-8.
    virtual std::string fontFamily() = 0;
    virtual int textWidth(const std::string &bytes) = 0;
    // Baseline's left end at the pen; the advance, textWidth's, measured on what was drawn.
    virtual int drawText(const std::string &bytes) = 0;

    // --- Pictures and copies -----------------------------------------------------------------
    virtual void drawPicture(const Picture &picture, PixelRect into) = 0;
    // The whole buffer as 32-bit 0xAARRGGBB pixels, row by row: what a copy to the window
    // shows. dest must hold width x height pixels.
    virtual void copyPixels(std::uint32_t *dest) const = 0;
    virtual std::uint32_t pixel(int h, int v) const = 0;
};

}  // namespace vantry::gfx
