#include "elements/SevenSegmentPainter.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace elements {

namespace {

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// "Windows 95", "Windows 98" or "Windows Me" as whole words anywhere in the name.
bool names9xFamily(const QString& osName) {
    static const QString windows = QStringLiteral("Windows");
    for (qsizetype at = osName.indexOf(windows); at >= 0; at = osName.indexOf(windows, at + 1)) {
        if (at > 0 && isWordChar(osName[at - 1])) continue;
        qsizetype i = at + windows.size();
        const qsizetype blanks = i;
        while (i < osName.size() && osName[i].isSpace())
            ++i;
        if (i == blanks) continue;
        for (const char* release : {"95", "98", "Me", "ME"}) {
            const QLatin1StringView r(release);
            const qsizetype end = i + r.size();
            if (QStringView(osName).mid(i).startsWith(r) &&
                (end == osName.size() || !isWordChar(osName[end])))
                return true;
        }
    }
    return false;
}

// The first run of digits in the name, as a number; -1 when there is none.
int firstNumber(const QString& osName) {
    qsizetype i = 0;
    while (i < osName.size() && !osName[i].isDigit())
        ++i;
    if (i == osName.size()) return -1;
    qsizetype end = i;
    while (end < osName.size() && osName[end].isDigit())
        ++end;
    bool ok = false;
    const int n = QStringView(osName).mid(i, end - i).toInt(&ok);
    return ok ? n : -1;
}

} // namespace

// Read with plain string work: a regular expression compiled for this one
// question cost more than a digit element.
RenderingVariant renderingVariantForOs(const QString& osName) {
    const bool light = names9xFamily(osName) || firstNumber(osName) == 4;
    return light ? RenderingVariant{1, false} : RenderingVariant{0, true};
}

namespace {

constexpr uint8_t bit(int s) {
    return static_cast<uint8_t>(1u << s);
}
constexpr uint8_t kAll = 0x7F;

// One digit's frame in a cell: the outer box of the segments, the segment
// thickness for the bold and the light variant, the gap between neighbouring
// segments, the slant (horizontal shift per pixel of height) and whether the
// outer corners are notched square (heavy look) or pointed like the middle
// joints.
// The boxes are chosen so every straight edge of an upright digit lands on a
// pixel boundary at 1:1, which keeps the digits sharp without smoothing.
struct Frame {
    double left, right, top, bottom;
    double boldThickness, lightThickness;
    double gap;
    double slant;
    bool notched;
};

struct SizeClass {
    int width, height;
    Frame upright, italic, heavy;
};

// clang-format off
const SizeClass kClasses[4] = {
    // width, height; upright; italic; heavy
    {13, 20,
     {2, 11, 2, 18, 2, 1, 0.5, 0, false},
     {2.5, 11, 2, 18, 2, 1.75, 0.5, 0.12, false},
     {2, 11, 1, 18, 3, 2, 0.4, 0, true}},
    {17, 26,
     {2, 15, 2, 25, 3, 2, 0.75, 0, false},
     {3, 15, 2, 25, 3, 2, 0.75, 0.12, false},
     {2, 15, 2, 24, 4, 3, 0.4, 0, true}},
    {19, 29,
     {2, 17, 2, 27, 3, 2, 0.75, 0, false},
     {3, 17, 2, 27, 3, 2, 0.75, 0.12, false},
     {2, 17, 2, 27, 5, 3, 0.4, 0, true}},
    {11, 15,
     {2, 9, 1, 13, 2, 1, 0.5, 0, false},
     {2, 9.5, 1, 13, 2, 2, 0.5, 0.12, false},
     {1, 10, 1, 14, 3, 2, 0.4, 0, true}},
};
// clang-format on

const SizeClass& sizeClassOf(int sizeClass) {
    return kClasses[(sizeClass >= 0 && sizeClass <= 3) ? sizeClass : 0];
}

// Pixel square [x, x+1] x [y, y+1], grown by margin on every side, lies
// inside the polygon. The margin keeps the pick clear of edges that the
// smoothing rasterizer may still shade a little.
bool covers(const QPolygonF& poly, int x, int y, double margin) {
    const double lo = -margin, hi = 1 + margin;
    const QPointF corners[] = {{x + lo, y + lo}, {x + hi, y + lo}, {x + lo, y + hi}, {x + hi, y + hi}};
    return std::all_of(std::begin(corners), std::end(corners),
                       [&](const QPointF& c) { return poly.containsPoint(c, Qt::OddEvenFill); });
}

bool touches(const QPolygonF& poly, int x, int y) {
    const QPointF probes[] = {
        {x + 0.0, y + 0.0}, {x + 1.0, y + 0.0}, {x + 0.0, y + 1.0}, {x + 1.0, y + 1.0}, {x + 0.5, y + 0.5}};
    return std::any_of(std::begin(probes), std::end(probes),
                       [&](const QPointF& c) { return poly.containsPoint(c, Qt::OddEvenFill); });
}

QPointF centroid(const QPolygonF& poly) {
    QPointF c;
    for (const QPointF& p : poly)
        c += p;
    return poly.isEmpty() ? c : c / static_cast<double>(poly.size());
}

} // namespace

SevenSegmentPainter::Look SevenSegmentPainter::lookForStyle(int degitStyle) {
    if (degitStyle == 1) return Look::Italic;
    if (degitStyle == 2) return Look::Heavy;
    return Look::Upright;
}

int SevenSegmentPainter::digitWidth(int sizeClass) {
    return sizeClassOf(sizeClass).width;
}
int SevenSegmentPainter::digitHeight(int sizeClass) {
    return sizeClassOf(sizeClass).height;
}

uint8_t SevenSegmentPainter::segmentsOf(QChar c) {
    // Conventional forms: 1 is b c, 7 is a b c, 6 and 9 keep their tails (a, d).
    switch (c.unicode()) {
    case '0':
        return bit(A) | bit(B) | bit(C) | bit(D) | bit(E) | bit(F);
    case '1':
        return bit(B) | bit(C);
    case '2':
        return bit(A) | bit(B) | bit(G) | bit(E) | bit(D);
    case '3':
        return bit(A) | bit(B) | bit(G) | bit(C) | bit(D);
    case '4':
        return bit(F) | bit(G) | bit(B) | bit(C);
    case '5':
        return bit(A) | bit(F) | bit(G) | bit(C) | bit(D);
    case '6':
        return bit(A) | bit(F) | bit(G) | bit(E) | bit(C) | bit(D);
    case '7':
        return bit(A) | bit(B) | bit(C);
    case '8':
        return kAll;
    case '9':
        return bit(A) | bit(B) | bit(C) | bit(D) | bit(F) | bit(G);
    case '-':
        return bit(G);
    case '_':
        return bit(D);
    default:
        return 0;
    }
}

SevenSegmentPainter::SevenSegmentPainter(int sizeClass, Look look, RenderingVariant variant) {
    build(sizeClass, look, variant);
}

const SevenSegmentPainter& SevenSegmentPainter::shared(int sizeClass, Look look, RenderingVariant variant) {
    static std::map<int, std::unique_ptr<SevenSegmentPainter>> cache;
    const int cls = (sizeClass >= 0 && sizeClass <= 3) ? sizeClass : 0;
    const int key =
        ((cls * 3 + static_cast<int>(look)) * 2 + (variant.charExtra ? 1 : 0)) * 2 + (variant.bold ? 1 : 0);
    std::unique_ptr<SevenSegmentPainter>& slot = cache[key];
    if (!slot) slot = std::make_unique<SevenSegmentPainter>(cls, look, variant);
    return *slot;
}

void SevenSegmentPainter::build(int sizeClass, Look look, RenderingVariant variant) {
    const SizeClass& sc = sizeClassOf(sizeClass);
    pitch_ = sc.width;
    height_ = sc.height;
    Frame f = look == Look::Italic ? sc.italic : look == Look::Heavy ? sc.heavy : sc.upright;
    // The light variant leaves its extra spacing pixel at the right of the cell.
    f.right -= variant.charExtra;
    const double t = variant.bold ? f.boldThickness : f.lightThickness;
    const double h = t / 2;
    const double g = f.gap;
    const double L = f.left, R = f.right, T = f.top, Bm = f.bottom;
    // The middle bar's edges on pixel boundaries too (whole thicknesses):
    // when the box leaves it half a pixel off, it moves up half a pixel.
    const double mid = std::floor((T + Bm) / 2 - h) + h;
    const double xl = L + h, xr = R - h, yt = T + h, yb = Bm - h;

    // A bar along a centre line, pointed at both ends.
    auto horizontal = [&](double yc, double x0, double x1) {
        return QPolygonF({{x0 + g, yc},
                          {x0 + g + h, yc - h},
                          {x1 - g - h, yc - h},
                          {x1 - g, yc},
                          {x1 - g - h, yc + h},
                          {x0 + g + h, yc + h}});
    };
    auto vertical = [&](double xc, double y0, double y1) {
        return QPolygonF({{xc, y0 + g},
                          {xc + h, y0 + g + h},
                          {xc + h, y1 - g - h},
                          {xc, y1 - g},
                          {xc - h, y1 - g - h},
                          {xc - h, y0 + g + h}});
    };

    if (!f.notched) {
        polygons_[A] = horizontal(yt, xl, xr);
        polygons_[G] = horizontal(mid, xl, xr);
        polygons_[D] = horizontal(yb, xl, xr);
        polygons_[F] = vertical(xl, yt, mid);
        polygons_[B] = vertical(xr, yt, mid);
        polygons_[E] = vertical(xl, mid, yb);
        polygons_[C] = vertical(xr, mid, yb);
    } else {
        // Outer corners notched square instead of pointed: only the inner
        // half of each corner joint is cut at 45 degrees, so thick segments
        // keep long straight bodies; the middle joints stay pointed.
        polygons_[A] = QPolygonF(
            {{xl + g, T}, {xr - g, T}, {xr - g, yt}, {xr - g - h, T + t}, {xl + g + h, T + t}, {xl + g, yt}});
        polygons_[D] = QPolygonF({{xl + g, yb},
                                  {xl + g + h, Bm - t},
                                  {xr - g - h, Bm - t},
                                  {xr - g, yb},
                                  {xr - g, Bm},
                                  {xl + g, Bm}});
        polygons_[G] = horizontal(mid, xl, xr);
        polygons_[F] = QPolygonF({{L, yt + g},
                                  {xl, yt + g},
                                  {L + t, yt + g + h},
                                  {L + t, mid - g - h},
                                  {xl, mid - g},
                                  {L, mid - g - h}});
        polygons_[B] = QPolygonF({{xr, yt + g},
                                  {R, yt + g},
                                  {R, mid - g - h},
                                  {xr, mid - g},
                                  {R - t, mid - g - h},
                                  {R - t, yt + g + h}});
        polygons_[E] = QPolygonF({{L, mid + g + h},
                                  {xl, mid + g},
                                  {L + t, mid + g + h},
                                  {L + t, yb - g - h},
                                  {xl, yb - g},
                                  {L, yb - g}});
        polygons_[C] = QPolygonF({{xr, mid + g},
                                  {R, mid + g + h},
                                  {R, yb - g},
                                  {xr, yb - g},
                                  {R - t, yb - g - h},
                                  {R - t, mid + g + h}});
    }

    // Slant: the bottom edge stays, everything above leans right; the whole
    // digit is then moved back by half the lean, by whole pixels so the
    // horizontal edges stay where the box puts them.
    if (f.slant != 0) {
        const double back = std::round(f.slant * (Bm - T) / 2);
        for (QPolygonF& poly : polygons_)
            for (QPointF& p : poly)
                p.setX(p.x() + f.slant * (Bm - p.y()) - back);
    }

    QPointF counterAt(xl + (xr - xl) / 2, yt + (mid - yt) / 2);
    if (f.slant != 0)
        counterAt.setX(counterAt.x() + f.slant * (Bm - counterAt.y()) - std::round(f.slant * (Bm - T) / 2));

    counterAt_ = counterAt;
}

// Sample pixels, taken from the geometry so tests never restate it; found at
// the first question, since the program itself never asks.
void SevenSegmentPainter::locateProbes() const {
    if (probesLocated_) return;
    probesLocated_ = true;
    const QPointF counterAt = counterAt_;
    // The fully covered pixel nearest to each segment's centre.
    for (int s = 0; s < SegmentCount; ++s) {
        const QPolygonF& poly = polygons_[static_cast<size_t>(s)];
        const QPointF c = centroid(poly);
        const QRect box = poly.boundingRect().toAlignedRect();
        QPoint pick(static_cast<int>(c.x()), static_cast<int>(c.y()));
        for (double margin : {0.2, 0.0}) {
            double best = 1e9;
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x <= box.right(); ++x) {
                    if (!covers(poly, x, y, margin)) continue;
                    const double d = std::hypot(x + 0.5 - c.x(), y + 0.5 - c.y());
                    if (d < best) {
                        best = d;
                        pick = QPoint(x, y);
                    }
                }
            if (best < 1e9) break;
        }
        samples_[static_cast<size_t>(s)] = pick;
    }
    double best = 1e9;
    counter_ = QPoint(static_cast<int>(counterAt.x()), static_cast<int>(counterAt.y()));
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < pitch_; ++x) {
            if (std::any_of(polygons_.begin(), polygons_.end(),
                            [&](const QPolygonF& poly) { return touches(poly, x, y); }))
                continue;
            const double d = std::hypot(x + 0.5 - counterAt.x(), y + 0.5 - counterAt.y());
            if (d < best) {
                best = d;
                counter_ = QPoint(x, y);
            }
        }
}

QPoint SevenSegmentPainter::samplePoint(int position, int segment) const {
    locateProbes();
    return samples_[static_cast<size_t>(std::clamp(segment, 0, SegmentCount - 1))] +
           QPoint(position * pitch_, 0);
}

QPoint SevenSegmentPainter::counterPoint(int position) const {
    locateProbes();
    return counter_ + QPoint(position * pitch_, 0);
}

void SevenSegmentPainter::fillSegments(QPainter& p, int x, uint8_t mask) const {
    std::array<QPointF, 8> pts;
    for (int s = 0; s < SegmentCount; ++s) {
        if (!(mask & bit(s))) continue;
        const QPolygonF& poly = polygons_[static_cast<size_t>(s)];
        const int n = static_cast<int>(std::min<qsizetype>(poly.size(), static_cast<qsizetype>(pts.size())));
        for (int i = 0; i < n; ++i)
            pts[static_cast<size_t>(i)] = QPointF(poly[i].x() + x, poly[i].y());
        p.drawConvexPolygon(pts.data(), n);
    }
}

void SevenSegmentPainter::drawText(QPainter& p, int x, const QString& text, const QColor& colour) const {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    for (qsizetype j = 0; j < text.size(); ++j) {
        const int at = x + static_cast<int>(j) * pitch_;
        if (at + pitch_ > 0) fillSegments(p, at, segmentsOf(text[j])); // left of the picture: cut off anyway
    }
}

void SevenSegmentPainter::drawRow(QPainter& p, int cells, const QColor& unlit, const QString& text, int litX,
                                  const QColor& lit) const {
    const int n = static_cast<int>(text.size());
    p.setPen(Qt::NoPen);
    const bool aligned = litX % pitch_ == 0;
    if (!aligned) {
        p.setBrush(unlit);
        for (int i = 0; i < cells; ++i)
            fillSegments(p, i * pitch_, kAll);
        drawText(p, litX, text, lit);
        return;
    }
    const int first = litX / pitch_; // cell under the text's first character
    for (int i = 0; i < cells; ++i) {
        const int j = i - first;
        const uint8_t on = (j >= 0 && j < n) ? segmentsOf(text[j]) : 0;
        p.setBrush(unlit);
        fillSegments(p, i * pitch_, static_cast<uint8_t>(kAll & ~on));
        if (on) {
            p.setBrush(lit);
            fillSegments(p, i * pitch_, on);
        }
    }
    // Characters that fall outside the unlit cells (the element is wider or
    // narrower than its cells) are drawn on the background.
    p.setBrush(lit);
    for (int j = 0; j < n; ++j) {
        const int i = first + j;
        if ((i < 0 && litX + (j + 1) * pitch_ > 0) || i >= cells)
            fillSegments(p, litX + j * pitch_, segmentsOf(text[j]));
    }
}

} // namespace elements
