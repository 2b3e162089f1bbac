#pragma once
// Draws rows of seven-segment digits as filled polygons, in three looks and
// four size classes, without any font. Each character cell is exactly one
// digit width wide, so a row of n characters is n digit widths wide and the
// unlit "8"s and the lit characters over them share one geometry.
#include <QColor>
#include <QPoint>
#include <QPolygonF>
#include <QString>
#include <array>
#include <cstdint>

class QPainter;

namespace elements {

// The two ways the element draws its digits: with one pixel of extra spacing
// and light segments, or without spacing and with heavier segments. The cell
// pitch is the size class's digit width either way.
struct RenderingVariant {
    int charExtra = 0;
    bool bold = true;
};

// The variant for the running system, from its name as the resource library
// reports it: the Windows 95/98/Me family, or a system whose first version
// number is 4, gets the light variant; every other system the bold one.
RenderingVariant renderingVariantForOs(const QString& osName);

class SevenSegmentPainter {
  public:
    // a, b, c, d, e, f, g in the conventional order: a top, b upper right,
    // c lower right, d bottom, e lower left, f upper left, g middle.
    enum Segment { A = 0, B, C, D, E, F, G, SegmentCount };
    enum class Look { Upright, Italic, Heavy };

    // DegitStyle 1 is the slanted look, 2 the heavy one, anything else upright.
    static Look lookForStyle(int degitStyle);
    // Digit width and height of a size class; a class outside 0-3 is class 0.
    static int digitWidth(int sizeClass);
    static int digitHeight(int sizeClass);
    // The segments a character lights, one bit per Segment. Digits, '-', '_'
    // and '8' have their segment forms; every other character (the space
    // included) lights nothing.
    static uint8_t segmentsOf(QChar c);

    SevenSegmentPainter(int sizeClass, Look look, RenderingVariant variant);
    // One painter per size class, look and variant, built on first use and
    // kept for the run (user-interface thread only).
    static const SevenSegmentPainter& shared(int sizeClass, Look look, RenderingVariant variant);

    int pitch() const { return pitch_; }
    int height() const { return height_; }
    // Width a text takes when drawn: one pitch per character.
    int textWidth(const QString& text) const { return pitch_ * static_cast<int>(text.size()); }
    // The outline of a segment in a cell whose left edge is x = 0.
    const QPolygonF& segmentPolygon(int segment) const { return polygons_[static_cast<size_t>(segment)]; }

    // A pixel well inside segment s of the cell at position p (cell p starts at
    // x = p * pitch): fully covered by that segment and by no other one.
    QPoint samplePoint(int position, int segment) const;
    // A pixel inside the upper counter of the cell at position p, which no
    // segment covers.
    QPoint counterPoint(int position) const;

    // Draws the text's characters from x (one pitch each) in the given colour.
    void drawText(QPainter& p, int x, const QString& text, const QColor& colour) const;
    // The element's picture: cells unlit "8"s from x = 0 in the unlit colour,
    // then the text from litX in the lit colour. Where the lit characters sit
    // exactly on the unlit cells, each segment is painted once in its final
    // colour, so smoothing at the edges can never let an unlit edge show.
    void drawRow(QPainter& p, int cells, const QColor& unlit, const QString& text, int litX,
                 const QColor& lit) const;

  private:
    void build(int sizeClass, Look look, RenderingVariant variant);
    void fillSegments(QPainter& p, int x, uint8_t mask) const;
    void locateProbes() const;

    int pitch_ = 13;
    int height_ = 20;
    std::array<QPolygonF, SegmentCount> polygons_;
    QPointF counterAt_;
    mutable bool probesLocated_ = false;
    mutable std::array<QPoint, SegmentCount> samples_;
    mutable QPoint counter_;
};

} // namespace elements
