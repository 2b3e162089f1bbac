/*
 * Maps the program's typeface names to installed font families and turns point sizes into the
 * pixel sizes its fonts are built with.
 */
#include "platform/Fonts.h"

#include <cmath>

namespace platform {

QString fontFamilyFor(const QString& faceName) {
    if (faceName == face::Gothic) return QStringLiteral("IPAGothic");
    if (faceName == face::Mincho) return QStringLiteral("IPAMincho");
    if (faceName == face::PGothic) return QStringLiteral("IPAPGothic");
    return faceName;
}

// At 96 dpi, 10 pt gives 13.33 and rounds to 13 pixels.
int pointsToPixels(double points) {
    return static_cast<int>(std::lround(points * 96.0 / 72.0));
}

QFont makeFont(const QString& faceName, double points, bool bold) {
    QFont f(fontFamilyFor(faceName));
    f.setPixelSize(pointsToPixels(points));
    f.setBold(bold);
    return f;
}

} // namespace platform
