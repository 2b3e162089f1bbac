#pragma once
#include <QFont>
#include <QString>

namespace platform {

// The program names its typefaces as the unit's software does ("ＭＳ ゴシック",
// "ＭＳ 明朝", "ＭＳ Ｐゴシック"); this is the one place that maps them to the
// IPA fonts installed here. Sizes are points at 96 dpi, so 14.25 pt is a 19 px em
// whatever the screen: the panel is drawn in its own logical pixels.
QString fontFamilyFor(const QString& faceName);
int pointsToPixels(double points);
QFont makeFont(const QString& faceName, double points, bool bold = false);

namespace face {
inline const QString Gothic = QStringLiteral("ＭＳ ゴシック");
inline const QString Mincho = QStringLiteral("ＭＳ 明朝");
inline const QString PGothic = QStringLiteral("ＭＳ Ｐゴシック");
} // namespace face

} // namespace platform
