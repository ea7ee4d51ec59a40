// SPDX-License-Identifier: Zlib
// Fonts and text on the surface: families from the platform's font database, two-colour glyphs
// on the QImage through the long-lived painter. Text arrives as bytes that are UTF-8 where they
// are valid UTF-8 and Mac OS Roman elsewhere (common/utf8.h), as the console shows them too.
// May use: Qt, common/, the framework (console/framework/) and the service interfaces above it.
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPen>

#include "common/utf8.h"
#include "graphics/services/qt/qt_surface.h"

namespace vantry::gfx {
namespace {

// Size 0 or less asks for the platform's usual size; Qt takes no pixel size below 1.
constexpr int kDefaultTextSize = 12;

// Font number 0. Qt's own system font follows the desktop's settings under xcb (a desktop can
// name any family) but not under offscreen, and the two hosts must draw the same pixels:
// fontconfig's sans-serif alias is one answer for both.
const QString kSystemFamily = QStringLiteral("Sans Serif");

// The first count bytes, count being the length cut to 16 bits: nothing when it is 0 or less.
QString Decode(const std::string &bytes) {
    const int count = std::int16_t(bytes.size());
    if (count <= 0) return {};
    const std::u16string text = DecodeUtf8OrMacRoman(std::string_view(bytes).substr(0, std::size_t(count)));
    return QString(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size()));
}

bool EqualIgnoringAsciiCase(const QString &a, const QString &b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= 'A' && x <= 'Z') x = char16_t(x + 32);
        if (y >= 'A' && y <= 'Z') y = char16_t(y + 32);
        if (x != y) return false;
    }
    return true;
}

}  // namespace

int QtSurface::fontNumber(const std::string &name) {
    if (!familiesRead_) {
        const QStringList families = QFontDatabase::families();
        families_.assign(families.begin(), families.end());
        familiesRead_ = true;
    }
    const std::u16string decoded = DecodeUtf8OrMacRoman(name);
    const QString wanted(reinterpret_cast<const QChar *>(decoded.data()), qsizetype(decoded.size()));
    for (std::size_t i = 0; i < families_.size(); ++i) {
        if (EqualIgnoringAsciiCase(families_[i], wanted)) return int(i) + 1;
    }
    return 0;
}

void QtSurface::setTextFont(int number) {
    if (number == textFontNumber_) return;
    textFontNumber_ = number;
    fontDirty_ = true;
}

void QtSurface::setTextSize(int pointSize) {
    if (pointSize == textSize_) return;
    textSize_ = pointSize;
    fontDirty_ = true;
}

void QtSurface::setTextFace(int style) {
    if (style == textFace_) return;
    textFace_ = style;
    fontDirty_ = true;
}

// The buffer's points are its pixels, so the size is a pixel size. Glyphs are two-colour
// whatever the render hints, and the hinting is pinned rather than left to the desktop's
// settings, which xcb reads and offscreen does not.
void QtSurface::applyFont() {
    if (!fontDirty_) return;
    const bool known = textFontNumber_ >= 1 && std::size_t(textFontNumber_) <= families_.size();
    QFont font(known ? families_[std::size_t(textFontNumber_) - 1] : kSystemFamily);
    font.setPixelSize(textSize_ > 0 ? textSize_ : kDefaultTextSize);
    font.setBold(textFace_ & 1);
    font.setItalic(textFace_ & 2);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    font_ = font;
    measure_.emplace(font_);
    metrics_ = {measure_->ascent(), measure_->descent(), measure_->leading()};
    painter_.setFont(font_);
    fontDirty_ = false;
}

FontMetrics QtSurface::fontMetrics() {
    applyFont();
    return metrics_;
}

int QtSurface::textWidth(const std::string &bytes) {
    const QString text = Decode(bytes);
    if (text.isEmpty()) return 0;
    applyFont();
    return measure_->horizontalAdvance(text);
}

void QtSurface::drawText(const std::string &bytes) {
    const QString text = Decode(bytes);
    if (text.isEmpty()) return;
    applyFont();
    // Glyphs only: the pixels around them stay as they are, whatever a fill left behind. The
    // line pen goes back on before the painter's next line.
    const Qt::BGMode background = painter_.backgroundMode();
    painter_.setBackgroundMode(Qt::TransparentMode);
    painter_.setPen(textMode_ == kTextClear ? QColor(Qt::white) : fore_);
    painter_.drawText(pen_, text);
    penDirty_ = true;
    painter_.setBackgroundMode(background);
}

}  // namespace vantry::gfx
