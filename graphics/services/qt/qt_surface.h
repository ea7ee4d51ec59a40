// SPDX-License-Identifier: Zlib
// The drawing surface over a QImage in device pixels with one long-lived QPainter, antialiasing
// off (smoothing blends the edges itself: graphics/raster/strokes.h, and the fills' and text's
// painter passes). Private to the Qt side of the graphics library: qt_surface.cpp has the state, lines,
// ovals and copies, qt_region.cpp the region outlines and fills, qt_text.cpp the fonts and
// text, qt_picture.cpp the pictures. Lines, ovals and fills are written straight into the
// image's rows (graphics/raster/) wherever that paints the painter's own pixels.
// May use: Qt, common/, the framework (console/framework/), the raster routines (graphics/raster/)
// and the service interfaces above it.
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPoint>
#include <QString>
#include <QTextLayout>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "graphics/raster/lines.h"
#include "graphics/raster/outline.h"
#include "graphics/raster/outline_fill.h"
#include "graphics/raster/strokes.h"
#include "graphics/services/surface.h"

namespace vantry::gfx {

class QtSurface final : public Surface {
public:
    // kPlain paints every line and oval with the painter, records an outline comparing the pen
    // with its end at every line, fills with the plain scanline pass (a double-precision
    // crossing per edge and row, a pixel at a time), and draws text with the painter's own call,
    // measured apart: the reference the direct paths are tested against, pixel for pixel.
    enum class Paths { kDirect, kPlain };
    explicit QtSurface(PixelRect bounds, Paths paths = Paths::kDirect);
    ~QtSurface() override;

    bool valid() const { return !image_.isNull() && painter_.isActive(); }

    PixelRect bounds() const override { return bounds_; }

    void setForeColor(std::uint16_t red, std::uint16_t green, std::uint16_t blue) override;
    void setPenMode(int mode) override;
    void setTextMode(int mode) override { textMode_ = mode; }
    int penMode() const override { return penMode_; }
    int textMode() const override { return textMode_; }
    void setPenWidth(int pixels) override;
    void setSmoothing(bool on) override;

    void erase(PixelRect r) override;
    void moveTo(int h, int v) override;
    void lineTo(int h, int v) override;
    void lineThrough(const PixelPoint *points, std::size_t count) override;
    void frameOval(PixelRect r) override;
    void frameArc(PixelRect r, int startAngle, int arcAngle) override;

    void openRegion() override;
    bool closeRegionAndFill(const std::uint8_t pattern[8]) override;
    void discardRegion() override;

    int fontNumber(const std::string &name) override;
    int standInFontNumber(const std::string &name, const std::string &generic) override;
    void setTextFont(int number) override;
    void setTextSize(int pointSize) override;
    void setTextFace(int style) override;
    FontMetrics fontMetrics() override;
    std::string fontFamily() override;
    int textWidth(const std::string &bytes) override;
    int drawText(const std::string &bytes) override;

    void drawPicture(const Picture &picture, PixelRect into) override;

    void copyPixels(std::uint32_t *dest) const override;
    std::uint32_t pixel(int h, int v) const override { return image_.pixel(h, v); }

private:
    // The line color changes at once; the painter's pen only when the painter next draws a line.
    void applyPen();
    void syncPen();
    void strokeLine(QPoint from, QPoint to);
    // Wider than a pixel or smooth: the stroker's, not the one-pixel line's.
    bool stroked() const { return penWidth_ > 1 || smooth_; }
    void strokeArc(double xc, double yc, double a, double b, double from, double sweep, bool whole);
    void fillSmoothOutline(const std::uint8_t pattern[8]);
    raster::Pixels pixels() const { return {pixels_, image_.width(), image_.height()}; }
    // Region recording (qt_region.cpp): the outline takes the oval instead of the buffer.
    void recordOval(PixelRect r);
    void fillOutline(const std::uint8_t pattern[8]);

    const Paths paths_;
    PixelRect bounds_;
    QImage image_;
    std::uint32_t *pixels_ = nullptr;  // image_'s own pixels; the image is never copied.
    QPainter painter_;
    QColor fore_{Qt::black};
    std::uint16_t foreRed_ = 0, foreGreen_ = 0, foreBlue_ = 0;
    int penMode_ = kPenPaint;
    int textMode_ = kTextPaint;
    std::uint32_t linePixel_ = 0xFF000000u;  // What a line paints: the pen's color, or white to clear.
    bool penDirty_ = true;                   // The painter's pen is not yet linePixel_'s.
    int penWidth_ = 1;
    bool smooth_ = false;
    raster::Stroker stroker_;
    std::vector<raster::PathPoint> path_;  // An arc's or a run's points, kept to spare the allocation.
    QImage cover_;                         // A smooth fill's coverage, kept likewise.
    // The pen and the outline are the drawing thread's alone, recorded without the lock (surface.h).
    QPoint pen_;
    std::vector<QPoint> points_;  // Kept between ovals to spare the allocation.
    raster::Outline outline_;
    raster::OutlineFill fill_;

    // Text (qt_text.cpp): the buffer's text settings, applied to font_ (and the painter) when
    // text is measured or drawn after one of them changed.
    void applyFont();
    int textFontNumber_ = 0, textSize_ = 12, textFace_ = 0;
    // Font numbers 1 and up name these families, read once so that a number never changes; the
    // last name asked for, and its number.
    std::vector<QString> families_;
    bool familiesRead_ = false;
    std::string lastFontName_;
    int lastFontNumber_ = 0;
    void readFamilies();
    int familyNumber(const QString &family) const;  // 0 when it is none of families_.
    // The stand-ins found, by the name asked for: looked up once, so a name keeps its face.
    std::map<std::string, int> standIns_;

    // A string laid out in a font: how far the pen moves on, and, once the string is drawn a
    // second time, its glyphs and where they go from the top of the line. The strings drawn or
    // measured lately keep theirs, in two generations: the current one, and the one before it,
    // whose strings move back to the current one when they are used again and go when it is
    // replaced.
    struct Shaped {
        int advance = 0;
        bool hasRuns = false;
        QList<QGlyphRun> runs;
        double ascent = 0;
    };
    struct ShapedKey {
        int font, size, face;  // face: the style bits, and kSmoothText when smoothing.
        QString text;
        bool operator==(const ShapedKey &) const = default;
        friend std::size_t qHash(const ShapedKey &key, std::size_t seed) {
            return qHashMulti(seed, key.font, key.size, key.face, key.text);
        }
    };
    Shaped *keptLayout(const ShapedKey &key);
    void keepLayout(ShapedKey key, Shaped shaped);
    bool layOut(const QString &text);  // Into layout_: false when it does not make one line.
    QHash<ShapedKey, Shaped> shapedNow_, shapedBefore_;
    QTextLayout layout_;  // Kept for its buffers.
    QFont font_;
    std::optional<QFontMetrics> measure_;  // font_'s, made once for each font.
    FontMetrics metrics_;                  // font_'s, in whole pixels.
    bool fontDirty_ = true;
};

}  // namespace vantry::gfx
