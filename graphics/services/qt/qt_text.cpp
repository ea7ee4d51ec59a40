// SPDX-License-Identifier: Zlib
// Fonts and text on the surface: families from the platform's font database (and, for a font
// that is not installed but stands for one that is, fontconfig's match), two-colour glyphs
// on the QImage through the long-lived painter. Text arrives as bytes that are UTF-8 where they
// are valid UTF-8 and Mac OS Roman elsewhere (common/utf8.h), as the console shows them too. A
// string is laid out once, and what is drawn and how far the pen moves on both come from that
// layout; the strings of late keep theirs, so that a program that draws the same labels and
// scores again and again pays for the glyphs alone.
// May use: Qt, fontconfig, common/, the framework (console/framework/) and the service
// interfaces above it.
#include <fontconfig/fontconfig.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPen>
#include <QTextLine>
#include <algorithm>
#include <memory>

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

// Strings this long at most keep their layout (UTF-16 units), this many in a generation.
constexpr qsizetype kLongestKept = 256;
constexpr qsizetype kKeptInAGeneration = 128;
// Beside the style bits of a layout's key: laid out in the smooth font, whose glyphs are blended.
constexpr int kSmoothText = 0x100;

// The first count bytes, count being the length cut to 16 bits: nothing when it is 0 or less.
// ASCII, the usual text, is the same in both encodings.
QString Decode(const std::string &bytes) {
    const int count = std::int16_t(bytes.size());
    if (count <= 0) return {};
    const std::string_view kept = std::string_view(bytes).substr(0, std::size_t(count));
    if (std::all_of(kept.begin(), kept.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        return QString::fromLatin1(kept.data(), qsizetype(kept.size()));
    }
    const std::u16string text = DecodeUtf8OrMacRoman(kept);
    return QString(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size()));
}

// The painter's own text call keeps a string on one line whatever it holds; a layout starts a
// new line at these two, so strings with them are drawn the painter's way.
bool BreaksLines(const QString &text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c == QChar::LineSeparator || c == QChar::ParagraphSeparator; });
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

// Qt names a family that more than one foundry makes "Family [foundry]", one entry each, and
// never "Family" alone (URW's faces come both as OpenType and as Type 1 files, say).
QString WithoutFoundry(const QString &family) {
    const qsizetype bracket = family.lastIndexOf(QStringLiteral(" ["));
    return bracket > 0 && family.endsWith(u']') ? family.left(bracket) : family;
}

struct PatternDeleter {
    void operator()(FcPattern *pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// The family names of the font fontconfig matches for a family, as fc-match gives it: the
// machine's aliases (Times to a metric-compatible face, or to serif) and its installed fonts
// alone decide, the same on every run. The language is fixed, so that the user's locale, which
// fontconfig would take otherwise, cannot choose another face.
QStringList MatchedFamilies(const std::string &family) {
    QStringList found;
    const Pattern pattern(FcPatternCreate());
    if (!pattern) return found;
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.c_str()));
    FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8 *>("en"));
    if (!FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern)) return found;
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
    if (!match) return found;
    FcChar8 *name = nullptr;
    for (int i = 0; FcPatternGetString(match.get(), FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        found.push_back(QString::fromUtf8(reinterpret_cast<const char *>(name)));
    }
    return found;
}

}  // namespace

// Qt's list, then each family that it names only with its foundries by its name alone, as
// fontconfig and fc-list name it; Qt chooses among the foundries for that one.
void QtSurface::readFamilies() {
    if (familiesRead_) return;
    const QStringList families = QFontDatabase::families();
    families_.assign(families.begin(), families.end());
    for (const QString &family : families) {
        const QString plain = WithoutFoundry(family);
        if (plain != family && !families.contains(plain) &&
            std::find(families_.begin(), families_.end(), plain) == families_.end()) {
            families_.push_back(plain);
        }
    }
    familiesRead_ = true;
}

int QtSurface::familyNumber(const QString &family) const {
    for (std::size_t i = 0; i < families_.size(); ++i) {
        if (EqualIgnoringAsciiCase(families_[i], family)) return int(i) + 1;
    }
    return 0;
}

int QtSurface::fontNumber(const std::string &name) {
    // Asked on every call that draws or measures text, nearly always for the same name.
    if (familiesRead_ && name == lastFontName_) return lastFontNumber_;
    readFamilies();
    const std::u16string decoded = DecodeUtf8OrMacRoman(name);
    lastFontName_ = name;
    lastFontNumber_ = familyNumber(QString(reinterpret_cast<const QChar *>(decoded.data()), qsizetype(decoded.size())));
    return lastFontNumber_;
}

// Fontconfig's match is a font file, which Qt may not list (a bitmap font, say): the first of
// its family names that Qt lists, else the same for the generic family, else the system font.
int QtSurface::standInFontNumber(const std::string &name, const std::string &generic) {
    if (const auto found = standIns_.find(name); found != standIns_.end()) return found->second;
    readFamilies();
    int number = 0;
    for (const std::string &asked : {name, generic}) {
        for (const QString &family : MatchedFamilies(asked)) {
            if ((number = familyNumber(family)) != 0) break;
        }
        if (number != 0) break;
    }
    standIns_.emplace(name, number);
    return number;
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
// whatever the render hints unless smoothing is on, and then grey-blended, never in the
// screen's sub-pixel colours; the hinting is pinned too, rather than left to the desktop's
// settings, which xcb reads and offscreen does not: both hosts draw the same glyphs.
void QtSurface::applyFont() {
    if (!fontDirty_) return;
    const bool known = textFontNumber_ >= 1 && std::size_t(textFontNumber_) <= families_.size();
    QFont font(known ? families_[std::size_t(textFontNumber_) - 1] : kSystemFamily);
    font.setPixelSize(textSize_ > 0 ? textSize_ : kDefaultTextSize);
    font.setBold(textFace_ & 1);
    font.setItalic(textFace_ & 2);
    font.setStyleStrategy(smooth_ ? QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias) : QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    font_ = font;
    measure_.emplace(font_);
    metrics_ = {measure_->ascent(), measure_->descent(), measure_->leading()};
    painter_.setFont(font_);
    layout_.setFont(font_);
    fontDirty_ = false;
}

// The layout kept for a string in a font, or null.
QtSurface::Shaped *QtSurface::keptLayout(const ShapedKey &key) {
    if (const auto now = shapedNow_.find(key); now != shapedNow_.end()) return &*now;
    const auto before = shapedBefore_.find(key);
    if (before == shapedBefore_.end()) return nullptr;
    Shaped moved = std::move(*before);
    shapedBefore_.erase(before);
    if (shapedNow_.size() >= kKeptInAGeneration) {
        shapedBefore_ = std::move(shapedNow_);
        shapedNow_.clear();
    }
    return &*shapedNow_.insert(key, std::move(moved));
}

void QtSurface::keepLayout(ShapedKey key, Shaped shaped) {
    if (key.text.size() > kLongestKept) return;
    if (shapedNow_.size() >= kKeptInAGeneration) {
        shapedBefore_ = std::move(shapedNow_);
        shapedNow_.clear();
    }
    shapedNow_.insert(std::move(key), std::move(shaped));
}

bool QtSurface::layOut(const QString &text) {
    layout_.setText(text);
    layout_.beginLayout();
    layout_.createLine();
    layout_.endLayout();
    return layout_.lineCount() == 1;
}

FontMetrics QtSurface::fontMetrics() {
    applyFont();
    return metrics_;
}

std::string QtSurface::fontFamily() {
    applyFont();
    return WithoutFoundry(QFontInfo(font_).family()).toStdString();
}

// The plain surface measures with the font's metrics, apart from what it draws; the direct one
// measures its layout, which then also moves the pen when the string is drawn.
int QtSurface::textWidth(const std::string &bytes) {
    const QString text = Decode(bytes);
    if (text.isEmpty()) return 0;
    applyFont();
    if (paths_ == Paths::kPlain || BreaksLines(text)) return measure_->horizontalAdvance(text);
    ShapedKey key{textFontNumber_, textSize_, textFace_ | (smooth_ ? kSmoothText : 0), text};
    if (const Shaped *kept = keptLayout(key)) return kept->advance;
    if (!layOut(text)) return measure_->horizontalAdvance(text);
    const int advance = qRound(layout_.lineAt(0).horizontalAdvance());
    keepLayout(std::move(key), {advance, false, {}, 0});
    return advance;
}

int QtSurface::drawText(const std::string &bytes) {
    const QString text = Decode(bytes);
    if (text.isEmpty()) return 0;
    applyFont();
    // Glyphs only: the pixels around them stay as they are, whatever a fill left behind. The
    // line pen goes back on before the painter's next line.
    const Qt::BGMode background = painter_.backgroundMode();
    painter_.setBackgroundMode(Qt::TransparentMode);
    painter_.setPen(textMode_ == kTextClear ? QColor(Qt::white) : fore_);
    // A string drawn for the first time is drawn from its layout; one drawn again keeps the
    // layout's glyphs, which cost more to take out than to draw once, and draws them from then on.
    // The glyphs stand on the line's baseline, ascent below its top.
    int advance = 0;
    const bool fromLayout = paths_ == Paths::kDirect && !BreaksLines(text);
    ShapedKey key{textFontNumber_, textSize_, textFace_ | (smooth_ ? kSmoothText : 0), text};
    Shaped *kept = fromLayout ? keptLayout(key) : nullptr;
    if (kept && kept->hasRuns) {
        const QPointF top(pen_.x(), pen_.y() - kept->ascent);
        for (const QGlyphRun &run : kept->runs) painter_.drawGlyphRun(top, run);
        advance = kept->advance;
    } else if (fromLayout && layOut(text)) {
        const QTextLine line = layout_.lineAt(0);
        const QPointF top(pen_.x(), pen_.y() - line.ascent());
        advance = qRound(line.horizontalAdvance());
        if (kept) {
            *kept = {advance, true, line.glyphRuns(), line.ascent()};
            for (const QGlyphRun &run : kept->runs) painter_.drawGlyphRun(top, run);
        } else {
            line.draw(&painter_, top);
            keepLayout(std::move(key), {advance, false, {}, 0});
        }
    } else {
        painter_.drawText(pen_, text);
        advance = measure_->horizontalAdvance(text);
    }
    penDirty_ = true;
    painter_.setBackgroundMode(background);
    return advance;
}

}  // namespace vantry::gfx
