#include "windows/PanelPicture.h"

#include "platform/Colors.h"
#include "platform/Fonts.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <array>

namespace windows {
namespace {

// Where the panel window puts its elements; the artwork is laid out around them.
constexpr int kWidth = 621;
constexpr int kHeight = 319;
constexpr QRect kStopName(122, 24, 432, 56);
constexpr std::array<QRect, 2> kClock = {QRect(472, 94, 34, 26), QRect(513, 94, 34, 26)};
constexpr std::array<int, 10> kColumnX = {49, 103, 158, 213, 268, 322, 377, 432, 486, 543};
constexpr std::array<int, 3> kLabelY = {176, 215, 254};
constexpr std::array<int, 3> kCellY = {192, 232, 271};
constexpr int kCellWidth = 52;
constexpr int kCellHeight = 20;
constexpr int kLabelHeight = 16;

// The printed grid: white rules in the gaps between the cells, plus a column at the
// left for the vertical 運賃. The rules between rows fall in the gaps below each
// row's cells; the outer ones leave a pixel of black around the outer cells.
constexpr int kGridLeft = 18;
constexpr int kGridTop = 174;
constexpr int kGridBottom = 291;
constexpr int kGridRight = 596;

// The digit windows carry the digit elements' own default colours, so the face
// looks the same with the elements over it as without them.
constexpr uint32_t kDigitBack = 0x808080;
constexpr uint32_t kDigitUnlit = 0x969696;
constexpr uint32_t kStopNameBack = 0x404040;
constexpr uint32_t kStopNameDot = 0x4E4E4E;

const QColor kCreamLight(0xF2, 0xEC, 0xDA);
const QColor kCreamDark(0xDC, 0xD4, 0xBC);
const QColor kPrint(0xF4, 0xF4, 0xF0);

QFont captionFont(int pixels, const QString& face = platform::face::Gothic) {
    QFont f = platform::makeFont(face, pixels * 0.75, true);
    f.setPixelSize(pixels);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

// One unlit seven-segment "8": seven hexagonal bars with a small gap at each joint,
// inside box with bars of the given thickness.
void drawEight(QPainter& p, const QRectF& box, qreal bar, const QColor& colour) {
    const qreal h = bar / 2, gap = 0.6;
    const qreal left = box.left() + h, right = box.right() - h;
    const qreal top = box.top() + h, middle = box.center().y(), bottom = box.bottom() - h;
    auto across = [&](qreal y, qreal x0, qreal x1) {
        x0 += gap;
        x1 -= gap;
        return QPolygonF(
            {{x0, y}, {x0 + h, y - h}, {x1 - h, y - h}, {x1, y}, {x1 - h, y + h}, {x0 + h, y + h}});
    };
    auto down = [&](qreal x, qreal y0, qreal y1) {
        y0 += gap;
        y1 -= gap;
        return QPolygonF(
            {{x, y0}, {x + h, y0 + h}, {x + h, y1 - h}, {x, y1}, {x - h, y1 - h}, {x - h, y0 + h}});
    };
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    for (const QPolygonF& seg :
         {across(top, left, right), across(middle, left, right), across(bottom, left, right),
          down(left, top, middle), down(right, top, middle), down(left, middle, bottom),
          down(right, middle, bottom)})
        p.drawPolygon(seg);
    p.restore();
}

// A digit window: the element's grey with an unlit 8 in every position, set into
// the face by a dark rim.
void drawDigitWindow(QPainter& p, const QRect& r, int digits, int pitch, qreal marginX, qreal marginY,
                     qreal bar) {
    p.fillRect(r, platform::toQColor(kDigitBack));
    for (int i = 0; i < digits; ++i) {
        const QRectF box(r.left() + i * pitch + marginX, r.top() + marginY, pitch - 2 * marginX,
                         r.height() - 2 * marginY);
        drawEight(p, box, bar, platform::toQColor(kDigitUnlit));
    }
}

void drawBezelAndFace(QPainter& p) {
    QLinearGradient cream(0, 0, 0, kHeight);
    cream.setColorAt(0, kCreamLight);
    cream.setColorAt(1, kCreamDark);
    p.fillRect(QRect(0, 0, kWidth, kHeight), cream);
    // A faint darker line at the very edge, where the moulding turns away.
    p.setPen(QColor(0xC4, 0xBB, 0xA2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, kWidth - 1, kHeight - 1));

    const QRectF face(5, 5, kWidth - 10, kHeight - 10);
    QPainterPath facePath;
    facePath.addRoundedRect(face, 7, 7);
    // The face sits a little below the bezel: a soft shadow line round its rim.
    p.setPen(QPen(QColor(0x9A, 0x92, 0x7C), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(face.adjusted(-0.8, -0.8, 0.8, 0.8), 7.8, 7.8);

    QLinearGradient black(0, face.top(), 0, face.bottom());
    black.setColorAt(0, QColor(0x12, 0x12, 0x14));
    black.setColorAt(0.35, QColor(0x09, 0x09, 0x0A));
    black.setColorAt(1, QColor(0x05, 0x05, 0x05));
    p.setPen(Qt::NoPen);
    p.setBrush(black);
    p.drawPath(facePath);

    // Gloss: a broad, faint sheen falling from the top-left across the upper face.
    p.save();
    p.setClipPath(facePath);
    QLinearGradient sheen(face.left(), face.top(), face.left() + 220, face.top() + 260);
    sheen.setColorAt(0, QColor(255, 255, 255, 16));
    sheen.setColorAt(0.5, QColor(255, 255, 255, 5));
    sheen.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(face, sheen);
    // The lip of the acrylic catches the light along the top edge.
    p.setPen(QPen(QColor(255, 255, 255, 34), 1));
    p.drawLine(QPointF(face.left() + 7, face.top() + 0.5), QPointF(face.right() - 7, face.top() + 0.5));
    p.restore();
}

void drawNextArrow(QPainter& p) {
    // Shaft and head of a right-pointing arrow filling x 8..118, y 24..80, the
    // strip left of the stop-name window.
    const qreal l = 9, r = 117, t = 25, b = 79, mid = (t + b) / 2;
    const qreal shaftTop = 31, shaftBottom = 73, neck = 89;
    const QPolygonF arrow({{l, shaftTop},
                           {neck, shaftTop},
                           {neck, t},
                           {r, mid},
                           {neck, b},
                           {neck, shaftBottom},
                           {l, shaftBottom}});
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kPrint, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPolygon(arrow);

    p.setPen(kPrint);
    p.setFont(captionFont(27));
    p.drawText(QRectF(l + 2, shaftTop, neck + 10 - l, shaftBottom - shaftTop), Qt::AlignCenter,
               QStringLiteral("次は"));
}

void drawStopNameWindow(QPainter& p) {
    // Recessed: a black rim round the window, a faint light edge below and right.
    const QRect rim = kStopName.adjusted(-2, -2, 2, 2);
    p.fillRect(rim, Qt::black);
    p.setPen(QColor(255, 255, 255, 40));
    p.drawLine(rim.left(), rim.bottom() + 1, rim.right() + 1, rim.bottom() + 1);
    p.drawLine(rim.right() + 1, rim.top(), rim.right() + 1, rim.bottom() + 1);

    p.fillRect(kStopName, platform::toQColor(kStopNameBack));
    // The unlit matrix: 2 × 2 dots on a 3 px pitch, on the same grid as the
    // display's own dots (its strip sits one pixel above the window).
    p.save();
    p.setClipRect(kStopName);
    const QColor dot = platform::toQColor(kStopNameDot);
    for (int y = kStopName.top() - 1; y <= kStopName.bottom(); y += 3)
        for (int x = kStopName.left(); x <= kStopName.right(); x += 3)
            p.fillRect(x, y, 2, 2, dot);
    p.restore();
}

void drawClock(QPainter& p) {
    for (const QRect& r : kClock) {
        p.fillRect(r.adjusted(-2, -2, 2, 2), Qt::black);
        drawDigitWindow(p, r, 2, 17, 2.5, 3, 2.6);
    }
    // The colon printed between hours and minutes.
    const qreal cx = (kClock[0].right() + 1 + kClock[1].left()) / 2.0;
    p.setPen(Qt::NoPen);
    p.setBrush(kPrint);
    const qreal cy = kClock[0].center().y() + 0.5;
    p.drawEllipse(QPointF(cx, cy - 5), 1.6, 1.6);
    p.drawEllipse(QPointF(cx, cy + 5), 1.6, 1.6);

    p.setPen(kPrint);
    p.setFont(captionFont(15));
    p.drawText(QRect(kClock[0].left() - 120, kClock[0].top(), 110, kClock[0].height()),
               Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("現在時刻"));
}

void drawChildFareNote(QPainter& p) {
    p.setPen(QColor(0xE6, 0xE4, 0xDC));
    p.setFont(captionFont(13, platform::face::PGothic));
    p.drawText(QRect(kGridLeft, 132, kGridRight - kGridLeft, 20), Qt::AlignHCenter | Qt::AlignVCenter,
               QStringLiteral("小児運賃は大人運賃の半額です（10円未満の端数は10円単位に切り上げ）"));
}

void drawFareGrid(QPainter& p) {
    // Ticket-number strips and digit windows first; the rules go round them.
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 10; ++k) {
            p.fillRect(QRect(kColumnX[k], kLabelY[r], kCellWidth, kLabelHeight), Qt::black);
            drawDigitWindow(p, QRect(kColumnX[k], kCellY[r], kCellWidth, kCellHeight), 4, 13, 2, 2.5, 1.8);
        }

    p.setPen(QPen(kPrint, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(kGridLeft, kGridTop, kGridRight - kGridLeft, kGridBottom - kGridTop);
    // Between columns: the middle of each gap (the gaps are 2 to 5 px wide).
    p.drawLine(kColumnX[0] - 2, kGridTop, kColumnX[0] - 2, kGridBottom);
    for (int k = 0; k + 1 < 10; ++k) {
        const int x = (kColumnX[k] + kCellWidth + kColumnX[k + 1] - 1) / 2;
        p.drawLine(x, kGridTop, x, kGridBottom);
    }
    // Between rows: the last free line below a row's cells, above the next labels.
    for (int r = 0; r + 1 < 3; ++r) {
        const int y = (kCellY[r] + kCellHeight + kLabelY[r + 1] - 1) / 2;
        p.drawLine(kColumnX[0] - 2, y, kGridRight, y);
    }

    // The 整理券 tab on the top-left corner of the grid, printed white with black text.
    const QFont tagFont = captionFont(12);
    const int tagWidth = QFontMetrics(tagFont).horizontalAdvance(QStringLiteral("整理券")) + 10;
    const QRect tag(kGridLeft, kGridTop - 15, tagWidth, 15);
    p.fillRect(tag, kPrint);
    p.setPen(Qt::black);
    p.setFont(tagFont);
    p.drawText(tag.adjusted(0, 1, 0, 0), Qt::AlignCenter, QStringLiteral("整理券"));

    // 運賃 written down the left column.
    p.setPen(kPrint);
    p.setFont(captionFont(21));
    const int column = kColumnX[0] - 2 - kGridLeft;
    const int middle = (kGridTop + kGridBottom) / 2;
    p.drawText(QRect(kGridLeft, middle - 34, column, 30), Qt::AlignCenter, QStringLiteral("運"));
    p.drawText(QRect(kGridLeft, middle + 4, column, 30), Qt::AlignCenter, QStringLiteral("賃"));
}

QImage draw(qreal ratio) {
    QImage image(qRound(kWidth * ratio), qRound(kHeight * ratio), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    drawBezelAndFace(p);
    drawNextArrow(p);
    drawStopNameWindow(p);
    drawClock(p);
    drawChildFareNote(p);
    p.setRenderHint(QPainter::Antialiasing, false);
    drawFareGrid(p);
    return image;
}

} // namespace

QImage DrawPanelFace(qreal devicePixelRatio) {
    return draw(devicePixelRatio);
}

} // namespace windows
