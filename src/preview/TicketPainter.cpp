#include "preview/TicketPainter.h"

#include "platform/Colors.h"
#include "platform/Fonts.h"
#include "preview/Codabar.h"

#include <QFontMetricsF>
#include <QPainter>

namespace preview {

namespace {

QRect toQRect(const model::Rect& r) {
    return QRect(r.x, r.y, r.width, r.height);
}

// An outline of width w drawn inside the rectangle, as filled strips so the
// lines land on whole pixels.
void outline(QPainter& p, const QRect& r, int w, uint32_t colour) {
    if (w <= 0) return;
    const QColor c = platform::toQColor(colour);
    w = std::min({w, (r.width() + 1) / 2, (r.height() + 1) / 2});
    p.fillRect(QRect(r.left(), r.top(), r.width(), w), c);
    p.fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), c);
    p.fillRect(QRect(r.left(), r.top(), w, r.height()), c);
    p.fillRect(QRect(r.right() - w + 1, r.top(), w, r.height()), c);
}

// Only digits (a ticket number, a time): centred by their ink rather than by
// the font's ascent and descent, which would set them high in their box.
bool onlyDigits(const QString& text) {
    for (QChar c : text)
        if (!c.isDigit() && c != QChar(' ') && c != QChar(':') && c != QChar('/')) return false;
    return true;
}

// One line of text in its box, narrowed by squeeze.
void drawLine(QPainter& p, const QFont& font, const model::TicketText& t, const QRectF& box,
              const QString& text, double squeeze) {
    const QFontMetricsF fm(font);
    const double drawn = fm.horizontalAdvance(text) * squeeze;
    double x = box.left();
    if (t.align == model::HAlign::Center) x += (box.width() - drawn) / 2;
    if (t.align == model::HAlign::Right) x += box.width() - drawn;
    double baseline = box.top() + fm.ascent();
    if (t.valign == model::VAlign::Middle) {
        baseline = box.top() + (box.height() - fm.height()) / 2 + fm.ascent();
        if (onlyDigits(text)) {
            const QRectF ink = fm.tightBoundingRect(text);
            if (!ink.isEmpty()) baseline = box.top() + (box.height() - ink.height()) / 2 - ink.top();
        }
    }
    if (t.valign == model::VAlign::Bottom) baseline = box.bottom() - fm.descent();
    p.save();
    p.setClipRect(box, Qt::IntersectClip);
    p.setFont(font);
    p.setPen(platform::toQColor(t.color));
    p.translate(x, baseline);
    p.scale(squeeze, 1.0);
    p.drawText(QPointF(0, 0), text);
    p.restore();
}

// Where a line splits into two of about the same width.
qsizetype balancedSplit(const QFontMetricsF& fm, const QString& text) {
    const double half = fm.horizontalAdvance(text) / 2;
    qsizetype best = 1;
    double bestGap = 1e9;
    for (qsizetype i = 1; i < text.size(); ++i) {
        const double gap = std::abs(fm.horizontalAdvance(text.left(i)) - half);
        if (gap < bestGap) bestGap = gap, best = i;
    }
    return best;
}

void drawText(QPainter& p, const model::TicketPlugin& plugin, const model::TicketText& t,
              const model::TicketValues& v) {
    const std::optional<QString> filled = model::fillContent(plugin, t.content, v);
    if (!filled || filled->isEmpty()) return;
    QString text = *filled;
    QFont font(platform::fontFamilyFor(t.face));
    font.setPixelSize(t.size);
    font.setWeight(static_cast<QFont::Weight>(t.weight));
    const QFontMetricsF fm(font);
    const QRectF box = toQRect(t.box);
    // A line wider than its box is narrowed to fit, as a ticket printer
    // condenses a long stop name, instead of losing its end; but never below
    // MinSqueeze, where the characters stop being readable.
    const double advance = fm.horizontalAdvance(text);
    double squeeze = advance > box.width() ? box.width() / advance : 1.0;
    if (squeeze >= MinSqueeze) {
        drawLine(p, font, t, box, text, squeeze);
        return;
    }
    if (t.wrap && text.size() >= 2) {
        // Two lines, each in half the box, the type made smaller only when
        // two lines of it would not fit the box's height.
        QFont small = font;
        const double lineHeight = box.height() / 2;
        if (fm.height() > lineHeight)
            small.setPixelSize(std::max(4, static_cast<int>(t.size * lineHeight / fm.height())));
        const QFontMetricsF sm(small);
        const qsizetype at = balancedSplit(sm, text);
        const QString lines[2] = {text.left(at), text.mid(at)};
        for (int i = 0; i < 2; ++i) {
            const QRectF half(box.left(), box.top() + i * lineHeight, box.width(), lineHeight);
            const double a = sm.horizontalAdvance(lines[i]);
            const double s = a > box.width() ? std::max(MinSqueeze, box.width() / a) : 1.0;
            QString line = lines[i];
            if (a * s > box.width()) line = sm.elidedText(line, Qt::ElideRight, box.width() / s);
            model::TicketText one = t;
            one.valign = model::VAlign::Middle;
            drawLine(p, small, one, half, line, s);
        }
        return;
    }
    // Narrowed as far as it stays readable, and cut with 「…」.
    squeeze = MinSqueeze;
    text = fm.elidedText(text, Qt::ElideRight, box.width() / squeeze);
    drawLine(p, font, t, box, text, squeeze);
}

void drawBox(QPainter& p, const model::TicketBox& b) {
    const QRect r = toQRect(b.box);
    if (b.fill) p.fillRect(r, platform::toQColor(*b.fill));
    outline(p, r, b.lineWidth, b.lineColor);
}

void drawBarcode(QPainter& p, const model::TicketPlugin& plugin, const model::TicketBarcode& b,
                 const model::TicketValues& v) {
    const std::optional<QString> data = model::barcodeData(plugin, b, v);
    if (!data) return;
    const int wide = codabar::wideFor(b.narrow, b.ratio);
    const std::vector<int> elements = codabar::elements(b.start, *data, b.stop, b.narrow, wide);
    int total = 0;
    for (int e : elements)
        total += e;
    // A symbol cut off by its box would scan as another number or not at all.
    if (elements.empty() || total > b.box.width) return;
    const QColor colour = platform::toQColor(b.color);
    int x = b.box.x + (b.box.width - total) / 2;
    for (size_t i = 0; i < elements.size(); ++i) {
        if (i % 2 == 0) p.fillRect(QRect(x, b.box.y, elements[i], b.box.height), colour);
        x += elements[i];
    }
}

} // namespace

void drawTicket(QPainter& p, const model::TicketPlugin& plugin, const model::TicketValues& v) {
    const QRect ticket(0, 0, plugin.info.PreviewWidth, plugin.info.PreviewHeight);
    p.save();
    p.setClipRect(ticket, Qt::IntersectClip);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.fillRect(ticket, platform::toQColor(plugin.layout.background));
    for (const model::TicketItem& item : plugin.layout.items) {
        if (const auto* t = std::get_if<model::TicketText>(&item)) drawText(p, plugin, *t, v);
        if (const auto* b = std::get_if<model::TicketBox>(&item)) drawBox(p, *b);
        if (const auto* c = std::get_if<model::TicketBarcode>(&item)) drawBarcode(p, plugin, *c, v);
    }
    outline(p, ticket, plugin.layout.borderWidth, plugin.layout.borderColor);
    p.restore();
}

QImage renderTicket(const model::TicketPlugin& plugin, const model::TicketValues& values) {
    QImage image(plugin.info.PreviewWidth, plugin.info.PreviewHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    drawTicket(p, plugin, values);
    return image;
}

std::optional<model::TicketPluginError> barcodeThatDoesNotFit(const model::TicketPlugin& plugin) {
    for (const model::TicketItem& item : plugin.layout.items) {
        const auto* b = std::get_if<model::TicketBarcode>(&item);
        if (!b) continue;
        const QString widest = model::widestBarcodeData(plugin, *b);
        const int w =
            codabar::width(b->start, widest, b->stop, b->narrow, codabar::wideFor(b->narrow, b->ratio));
        if (w > b->box.width)
            return model::TicketPluginError{
                b->line,
                QStringLiteral("バーコード「%1%2%3」は幅 %4 ピクセルになり、枠の幅 %5 に収まりません")
                    .arg(b->start)
                    .arg(widest)
                    .arg(b->stop)
                    .arg(w)
                    .arg(b->box.width)};
        // A scanner finds the symbol by the empty paper around it: ten narrow
        // bars' width on each side.
        const int quiet = QuietZoneNarrowBars * b->narrow;
        if (w + 2 * quiet > b->box.width)
            return model::TicketPluginError{
                b->line,
                QStringLiteral("バーコードの左右に余白（細いバー %1 本分、%2 ピクセル）がとれません。"
                               "幅 %3 ピクセルのバーコードには枠の幅が %4 ピクセル以上要ります（いまは %5）")
                    .arg(QuietZoneNarrowBars)
                    .arg(quiet)
                    .arg(w)
                    .arg(w + 2 * quiet)
                    .arg(b->box.width)};
    }
    return std::nullopt;
}

} // namespace preview
