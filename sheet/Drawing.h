// SPDX-License-Identifier: MIT
#pragma once
// What the pages of the calculation sheet share: the A4 page in mm, its resolution, colours,
// the font and the conversions from mm and UTF-8.
#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

#include <string>

namespace kurvex::sheet {

inline constexpr int kDpi = 600;
// The page is A4, 210 x 297 mm; positions are in mm from its top-left corner.
inline constexpr double kLeft = 16, kRight = 194, kTop = 14, kBottom = 279;
inline const QColor kInk(0x20, 0x20, 0x20), kRule(0x9a, 0xa4, 0xae), kMuted(0x5c, 0x66, 0x70);
inline const QColor kGreen(0x1b, 0x7a, 0x2e), kRed(0xb3, 0x1b, 0x1b), kBlue(0x1f, 0x5f, 0xa8);

inline double px(double mm)
{
    return mm * kDpi / 25.4;
}
inline QRectF box(double x, double y, double w, double h)
{
    return {px(x), px(y), px(w), px(h)};
}
inline QString qs(const std::string &s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

inline QFont font(double pt, bool bold = false, bool italic = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(pt);
    f.setBold(bold);
    f.setItalic(italic);
    // No ligatures: "fi" stays two letters when the text is copied out of the PDF.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

// A scale's number: six significant digits, the sheet's minus and, in German, its comma.
inline QString numberText(double v, bool german)
{
    QString t = QString::number(v, 'g', 6);
    if (german)
        t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t.replace(QLatin1Char('-'), QChar(0x2212));
}

} // namespace kurvex::sheet
