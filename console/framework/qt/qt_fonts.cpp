// SPDX-License-Identifier: Zlib
// Fonts, colors and text measures over Qt: the user's fixed-pitch font, the box of a string as the
// text view lays it out, the view's margins and the scroll bar's width.
// May use: Qt Widgets, common/ and the framework interfaces beside it.
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QStyle>
#include <QTextLayout>
#include <algorithm>

#include "console/framework/qt/qt_text_view.h"

namespace vantry::fw {
namespace detail {

QFont ToQFont(const Font &font) {
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    QFont qfont = fixed.family() == QString::fromStdString(font.family) ? fixed : QFont(QString::fromStdString(font.family));
    if (font.pointSize > 0) qfont.setPointSizeF(font.pointSize);
    if (font.bold) qfont.setBold(true);
    return qfont;
}

Font FromQFont(const QFont &font) {
    double size = font.pointSizeF();
    if (size <= 0) size = QFontInfo(font).pointSizeF();  // A font given in pixels.
    return {font.family().toStdString(), size, font.bold()};
}

QTextCharFormat ToCharFormat(const TextAttributes &attributes) {
    QTextCharFormat format;
    format.setFont(ToQFont(attributes.font));
    format.setForeground(QColor::fromRgbF(float(attributes.color.red), float(attributes.color.green),
                                          float(attributes.color.blue)));
    return format;
}

}  // namespace detail

Font UserFixedPitchFontOfSize(double pointSize) {
    Font font = detail::FromQFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    if (pointSize > 0) font.pointSize = pointSize;
    return font;
}

Size BoundingSizeOfString(std::u16string_view text, const Font &font) {
    const QFont qfont = detail::ToQFont(font);
    const QString string(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size()));
    // The layout rounds each line's height up to whole pixels; a tight glyph box would not.
    QTextLayout layout(string, qfont);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1000);
    layout.endLayout();
    return {QFontMetricsF(qfont).horizontalAdvance(string), line.height() + std::max<qreal>(line.leading(), 0)};
}

Size TextViewMargins(const Font &font) {
    // A line wraps when its last glyph's ink passes the edge, not only its advance.
    const QFontMetricsF metrics(detail::ToQFont(font));
    qreal overhang = 0;
    for (char16_t c = 0x21; c < 0x7F; ++c) {
        overhang = std::max(overhang, -metrics.rightBearing(QChar(c)));
    }
    // The view takes a line as visible only when it ends a pixel short of the bottom margin.
    return {2 * detail::kDocumentMargin + overhang, 2 * detail::kDocumentMargin + 1};
}

double ScrollerWidth() {
    QScrollBar bar(Qt::Vertical);
    double width = bar.sizeHint().width();
    if (bar.style()->styleHint(QStyle::SH_ScrollView_FrameOnlyAroundContents)) {
        width += bar.style()->pixelMetric(QStyle::PM_ScrollView_ScrollBarSpacing);
    }
    return width;
}

}  // namespace vantry::fw
