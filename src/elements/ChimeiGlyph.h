#pragma once
// The glyph side of the stop-name display: the hidden 18 x 18 raster a
// character is drawn into, the typeface rules, and the stamping of the raster's
// pure-black pixels as 2 x 2 dots on a 3 px pitch.
#include "model/ChimeiLayout.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <cstdint>

namespace elements::chimei {

// One cell is 18 x 18 dots; a dot is 2 x 2 px on a 3 px pitch, so a cell is 54 px.
constexpr int kRasterSize = 18;
constexpr int kDotPitch = 3;
constexpr int kDotSize = 2;
using model::chimei::kCellPx;
static_assert(kCellPx == kRasterSize * kDotPitch);

// What the raster keeps between drawings: typeface, size, the text's top and
// the bold flag. The prefix drawing changes the size and top and puts them back.
struct RasterState {
    QString face;        // the program's face name ("ＭＳ ゴシック", "ＭＳ 明朝")
    double points = 0.0; // 14.25 at creation, 14 after the prefix, 12 for the small は
    int textTop = 0;     // y of the glyph's top-left corner in the raster
    bool bold = false;
};

// The hidden glyph raster: white paper, black unsmoothed text.
class GlyphRaster {
  public:
    GlyphRaster();

    RasterState& state() { return state_; }
    const RasterState& state() const { return state_; }
    const QImage& image() const { return image_; }

    void clear();
    // Draws text in black with its top-left corner at (0, textTop), in the
    // current typeface, size and weight, without smoothing.
    void draw(const QString& text);
    // Fills a 2 x 2 px square of colour at (x + 3c, y + 3r) of target for every
    // pure-black raster pixel (c, r). Squares beyond the target are clipped.
    void stampDots(QImage& target, int x, int y, QRgb colour) const;

  private:
    QImage image_;
    RasterState state_;
};

// The typeface a cell is drawn in under FontMode, by the code page 932 code of
// the cell text's first character.
QString faceForFontMode(int fontMode, int code);
// The code page 932 code of the text's first character: lead byte x 256 + trail
// byte for a double-byte character, the byte itself for a single-byte one; -1
// for an empty text.
int firstCharCode(const QString& text);
// A cell that holds exactly one vertical stroke or arrow is drawn in its
// horizontal form, so a name written for a vertical sign still reads across.
QString horizontalForm(const QString& text);

// Typefaces of 次 and は under TsugiwaFontMode; an empty name means the raster
// keeps the typeface it was last drawn with.
struct PrefixFaces {
    QString tsugi;
    QString wa;
};
PrefixFaces prefixFaces(int tsugiwaFontMode);

// The raster's font for a state: unsmoothed, so every pixel is pure black or white.
QFont rasterFont(const QString& face, double points, bool bold);

} // namespace elements::chimei
