/*
 * Draws small tickets to images and checks them by their pixels. ticketWith() writes a plugin as
 * text, pluginFrom() parses it, values() supplies the data to print, and renderTicket() turns the
 * two into a QImage. The checks then count dark pixels in a box, compare a box copied from two
 * images, or read single pixels, so they rest on where ink lies and not on which letters it forms.
 * The barcode test goes further and decodes the bars; it and the clipping test load the sample
 * full.4SP instead of a plugin written in the test.
 */
#include "preview/TicketPainter.h"
#include "PreviewTestHelpers.h"
#include "model/TicketPluginFill.h"
#include "preview/PluginHost.h"

#include "platform/Fonts.h"

#include <QFontMetricsF>
#include <QPainter>

using namespace preview_test;

namespace {

// A 200 x 60 white ticket: the ticket number in (150,5 40x40), the stop name in
// (5,5 120x24), the date line in (5,32 120x24).
QString ticketWith(const QString& caps, const QString& stopAlign = QStringLiteral("left")) {
    // caps lands in the [plugin] section as whole lines joined by line breaks; an empty one leaves
    // a blank line. The two-argument arg() fills %1 and %2 in one pass, so a percent sign inside
    // caps is not taken for a place marker.
    return QStringLiteral(
               "TICKET-PLUGIN 1\n[plugin]\nwidth = 200\nheight = 60\n%1\n"
               "[text]\nx = 150\ny = 5\nwidth = 40\nheight = 40\nsize = 30\nweight = bold\n"
               "align = center\ncontent = {ticket}\n"
               "[text]\nx = 5\ny = 5\nwidth = 120\nheight = 24\nsize = 18\nalign = %2\ncontent = {stop}\n"
               "[text]\nx = 5\ny = 32\nwidth = 120\nheight = 24\nsize = 14\n"
               "content = 乗車日 {year}年{month}月{day}日\n")
        .arg(caps, stopAlign);
}

// These must match the x, y, width and height written in ticketWith(). QRect's right() and
// bottom() are inclusive: NumberBox covers columns 150 to 189 and rows 5 to 44.
const QRect NumberBox(150, 5, 40, 40), StopBox(5, 5, 120, 24), DateBox(5, 32, 120, 24);

// The default date is month-day-year. Several tests pass QString() as stop, which leaves the name
// empty so that only the number can leave ink.
model::TicketValues values(const QString& stop = QStringLiteral("市役所前"), int16_t ticket = 12) {
    model::TicketValues v;
    v.stopName = stop;
    v.date = QStringLiteral("12-20-2026");
    v.time = QStringLiteral("09:05:30");
    v.route = 105;
    v.ticketNumber = ticket;
    v.row = 3;
    v.company = 0;
    return v;
}

} // namespace

TEST(TicketPainter, StopNameAndNumberAppearInTheirBoxesOnly) {
    const QImage img =
        preview::renderTicket(pluginFrom(ticketWith(QStringLiteral("stop = yes\ndate = yes"))), values());
    EXPECT_GT(darkPixels(img, StopBox), 60);
    EXPECT_GT(darkPixels(img, NumberBox), 60);
    EXPECT_GT(darkPixels(img, DateBox), 60);
    // Catches text that spills over the edge of its box, which the counts above would not show.
    EXPECT_EQ(darkPixelsOutside(img, {StopBox, NumberBox, DateBox}), 0);

    // An empty name must leave its box blank without taking the number with it. The number is
    // printed although no line in caps asks for it.
    const QImage noName =
        preview::renderTicket(pluginFrom(ticketWith(QStringLiteral("stop = yes"))), values(QString()));
    EXPECT_EQ(darkPixels(noName, StopBox), 0);
    EXPECT_GT(darkPixels(noName, NumberBox), 60);
}

TEST(TicketPainter, WhatThePluginDoesNotPrintIsNotDrawn) {
    const QImage all =
        preview::renderTicket(pluginFrom(ticketWith(QStringLiteral("stop = yes\ndate = yes"))), values());
    // Each of the two further tickets switches off one line and is set against the ticket that
    // prints both.
    const QImage noDate =
        preview::renderTicket(pluginFrom(ticketWith(QStringLiteral("stop = yes\ndate = no"))), values());
    const QImage noStop =
        preview::renderTicket(pluginFrom(ticketWith(QStringLiteral("stop = no\ndate = yes"))), values());
    // The whole date line goes, its label included.
    EXPECT_EQ(darkPixels(noDate, DateBox), 0);
    // Comparing the copied boxes pixel by pixel shows that dropping one text does not shift or
    // resize the others.
    EXPECT_EQ(noDate.copy(StopBox), all.copy(StopBox));
    EXPECT_EQ(darkPixels(noStop, StopBox), 0);
    EXPECT_EQ(noStop.copy(DateBox), all.copy(DateBox));
    EXPECT_EQ(noStop.copy(NumberBox), all.copy(NumberBox));
}

TEST(TicketPainter, TheTwoDateFormsDrawTheSameTicket) {
    const model::TicketPlugin p = pluginFrom(ticketWith(QStringLiteral("date = yes")));
    // The same day as in values(), written year/month/day instead of month-day-year.
    model::TicketValues fixed = values();
    fixed.date = QStringLiteral("2026/12/20");
    EXPECT_EQ(preview::renderTicket(p, values()), preview::renderTicket(p, fixed));
    // A day later must change the date box; without this check the test would also pass if the
    // date were never drawn.
    model::TicketValues other = values();
    other.date = QStringLiteral("12-21-2026");
    EXPECT_NE(preview::renderTicket(p, values()).copy(DateBox),
              preview::renderTicket(p, other).copy(DateBox));
}

TEST(TicketPainter, TheNumberDrawnIsTheTicketNumber) {
    const model::TicketPlugin p = pluginFrom(ticketWith(QString()));
    // Dark pixels stand in for reading the digits: the stop name is empty, so what is counted in
    // the box comes from the number alone.
    auto ink = [&](int16_t n) {
        return darkPixels(preview::renderTicket(p, values(QString(), n)), NumberBox);
    };
    // "11" is "1" twice (narrowed a little to fit); "8" carries more ink than "1".
    EXPECT_GT(ink(11), ink(1) * 3 / 2);
    // The product is taken before the integer division: an ink(1) of 61 would give a bound of 91.
    EXPECT_GT(ink(8), ink(1) * 3 / 2);
    EXPECT_GT(ink(88), ink(11) * 3 / 2);
    // Both numbers have two digits and start with 1, so only a last digit that is really drawn can
    // tell them apart.
    EXPECT_NE(preview::renderTicket(p, values(QString(), 11)).copy(NumberBox),
              preview::renderTicket(p, values(QString(), 12)).copy(NumberBox));
}

TEST(TicketPainter, ALongNameIsNarrowedIntoItsBox) {
    // Nine characters at 18 px need about 162 px, and the box has 120: a factor of about 0.74.
    const model::TicketPlugin p = pluginFrom(ticketWith(QStringLiteral("stop = yes")));
    // Narrowed to about three quarters: still readable.
    const QImage img = preview::renderTicket(p, values(QStringLiteral("緑ヶ丘ニュータウン")));
    EXPECT_EQ(darkPixelsOutside(img, {StopBox, NumberBox}), 0);
    // Both ends of the box carry ink: the end of the name is not cut off.
    EXPECT_GT(darkPixels(img, QRect(StopBox.left(), StopBox.top(), 12, StopBox.height())), 10);
    // right() is the last column inside the box, so starting 11 before it takes the last twelve
    // columns, 113 to 124.
    EXPECT_GT(darkPixels(img, QRect(StopBox.right() - 11, StopBox.top(), 12, StopBox.height())), 10);
}

TEST(TicketPainter, ANameTooLongToNarrowReadablyWrapsOrIsCut) {
    // Sixteen characters at 18 px need about 288 px. Fitting them into 120 would mean a factor of
    // about 0.42.
    const QString name = QStringLiteral("緑ヶ丘ニュータウン中央公園前東口");
    auto ink = [](const QImage& img, const QRect& r) { return darkPixels(img, r); };
    // The halves are 12 rows each, rows 5 to 16 and 17 to 28, one for each wrapped line.
    const QRect top(StopBox.left(), StopBox.top(), StopBox.width(), StopBox.height() / 2);
    const QRect bottom(StopBox.left(), StopBox.top() + StopBox.height() / 2, StopBox.width(),
                       StopBox.height() / 2);
    // Without wrap: narrowed no further than readable, its end cut with 「…」.
    const model::TicketPlugin cut = pluginFrom(ticketWith(QStringLiteral("stop = yes")));
    const QImage c = preview::renderTicket(cut, values(name));
    EXPECT_EQ(darkPixelsOutside(c, {StopBox, NumberBox, DateBox}), 0);
    QFont f(platform::fontFamilyFor(QStringLiteral("ＭＳ ゴシック")));
    f.setPixelSize(18);
    // Text squeezed by MinSqueeze takes up that share of its natural width, so the box can hold
    // StopBox.width() / MinSqueeze of unsqueezed text. Whatever exceeds that is elided.
    const QString shown =
        QFontMetricsF(f).elidedText(name, Qt::ElideRight, StopBox.width() / preview::MinSqueeze);
    // U+2026 at the end proves that the name is too long even at the narrowest squeeze; otherwise
    // the case would not exercise the cut at all.
    ASSERT_TRUE(shown.endsWith(QChar(0x2026)));
    // As many characters as fit at the narrowest readable width, not all sixteen.
    EXPECT_LT(shown.size(), name.size());
    // With wrap = yes: two lines, one in each half of the box.
    QString wrapped = ticketWith(QStringLiteral("stop = yes"));
    // Puts the key into the stop's own [text] section. The searched line must stay exactly as
    // ticketWith() writes it, or nothing is replaced and the ticket is drawn without wrap.
    wrapped.replace(QStringLiteral("content = {stop}\n"), QStringLiteral("content = {stop}\nwrap = yes\n"));
    const QImage w = preview::renderTicket(pluginFrom(wrapped), values(name));
    EXPECT_EQ(darkPixelsOutside(w, {StopBox, NumberBox, DateBox}), 0);
    EXPECT_GT(ink(w, top), 40);
    EXPECT_GT(ink(w, bottom), 40);
    // The second line runs past the box's middle: the name's end is there.
    EXPECT_GT(ink(w, QRect(StopBox.left() + 60, StopBox.top() + 12, 60, 12)), 5);
    // A short name is not wrapped.
    const QImage s = preview::renderTicket(pluginFrom(wrapped), values(QStringLiteral("市役所前")));
    // With or without wrap, a name that fits must give the same pixels.
    EXPECT_EQ(s.copy(StopBox), preview::renderTicket(cut, values(QStringLiteral("市役所前"))).copy(StopBox));
}

TEST(TicketPainter, DigitsAreCentredByTheirInk) {
    const model::TicketPlugin p = pluginFrom(ticketWith(QString()));
    const QImage img = preview::renderTicket(p, values(QString(), 12));
    int top = -1, bottom = -1;
    // Goes through the box one row at a time: top keeps the first row with ink, bottom ends up as
    // the last.
    for (int y = NumberBox.top(); y <= NumberBox.bottom(); ++y)
        if (darkPixels(img, QRect(NumberBox.left(), y, NumberBox.width(), 1)) > 0) {
            if (top < 0) top = y;
            bottom = y;
        }
    ASSERT_GE(top, 0);
    // Blank rows on either side. Ink on rows 14 to 35 would give 14 - 5 = 9 above and 44 - 35 = 9
    // below.
    const int above = top - NumberBox.top(), below = NumberBox.bottom() - bottom;
    // One row of difference is allowed because an odd remainder cannot be halved: 21 rows of ink
    // in 40 leave 19, split 9 and 10.
    EXPECT_LE(std::abs(above - below), 1) << above << " above, " << below << " below";
}

TEST(TicketPainter, AlignmentPlacesTheText) {
    auto ink = [](const QString& align) {
        const QImage img = preview::renderTicket(pluginFrom(ticketWith(QStringLiteral("stop = yes"), align)),
                                                 values(QStringLiteral("前")));
        // A third is 40 px wide and the single character about 18, so correctly placed text lies
        // wholly in one third and the other two must be empty. The thirds start at row 0 and are
        // 30 high, which takes in all of StopBox.
        const int third = StopBox.width() / 3;
        return std::array<int, 3>{darkPixels(img, QRect(StopBox.left(), 0, third, 30)),
                                  darkPixels(img, QRect(StopBox.left() + third, 0, third, 30)),
                                  darkPixels(img, QRect(StopBox.left() + 2 * third, 0, third, 30))};
    };
    const auto left = ink(QStringLiteral("left")), centre = ink(QStringLiteral("center")),
               right = ink(QStringLiteral("right"));
    EXPECT_GT(left[0], 0);
    EXPECT_EQ(left[1] + left[2], 0);
    EXPECT_GT(centre[1], 0);
    EXPECT_EQ(centre[0] + centre[2], 0);
    EXPECT_GT(right[2], 0);
    EXPECT_EQ(right[0] + right[1], 0);
}

TEST(TicketPainter, BackgroundBorderAndBoxes) {
    // Each colour has its bytes in reverse order to qRgb: 0x00E6F5FF is blue E6, green F5, red FF,
    // and 0x00FF0000 is pure blue.
    const model::TicketPlugin p =
        pluginFrom(QStringLiteral("TICKET-PLUGIN 1\n[plugin]\nwidth = 100\nheight = 50\n"
                                  "[ticket]\nbackground = 0x00E6F5FF\nborder = 2\nborder-color = 0x00FF0000\n"
                                  "[box]\nx = 10\ny = 10\nwidth = 30\nheight = 20\nfill = 0x000000FF\nline = "
                                  "3\nline-color = 0x0000FF00\n"));
    const QImage img = preview::renderTicket(p, values());
    // Colours are 0x00BBGGRR in the file.
    EXPECT_EQ(img.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(img.pixel(1, 49), qRgb(0, 0, 255));
    // The border is 2 px wide, covering columns and rows 0 and 1, so (2,2) is the first pixel of
    // background.
    EXPECT_EQ(img.pixel(2, 2), qRgb(0xFF, 0xF5, 0xE6));
    // The box covers columns 10 to 39 and rows 10 to 29. Its 3 px line lies inside those bounds,
    // so (12,29) is still line.
    EXPECT_EQ(img.pixel(10, 10), qRgb(0, 255, 0));
    EXPECT_EQ(img.pixel(12, 29), qRgb(0, 255, 0));
    // The fill runs from (13,13) to (36,26), its first and last pixel inside the line. (40,30) is
    // just past the box and shows background again.
    EXPECT_EQ(img.pixel(13, 13), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(36, 26), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(40, 30), qRgb(0xFF, 0xF5, 0xE6));
}

TEST(TicketPainter, NothingIsDrawnOutsideTheTicket) {
    const auto r = preview::loadTicketPlugin(samplePath("full.4SP"));
    ASSERT_TRUE(r.ok()) << r.error.text().toStdString();
    // The image is larger than the ticket and red all over, so stray drawing shows as a pixel that
    // is no longer red.
    QImage big(300, 200, QImage::Format_RGB32);
    big.fill(Qt::red);
    {
        // The inner scope destroys the painter, and so ends the painting, before the pixels are
        // read.
        QPainter p(&big);
        preview::drawTicket(p, *r.plugin, values());
    }
    const QRect ticket(0, 0, 220, 93);
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x)
            if (!ticket.contains(x, y)) {
                ASSERT_EQ(big.pixel(x, y), qRgb(255, 0, 0)) << x << "," << y;
            }
    // Proves that the ticket was painted, since an untouched image would pass the loop above.
    EXPECT_NE(big.pixel(100, 20), qRgb(255, 0, 0));
}

TEST(TicketPainter, TheBarcodeReadsBackAsTheTicketsCode) {
    const auto r = preview::loadTicketPlugin(samplePath("full.4SP"));
    ASSERT_TRUE(r.ok()) << r.error.text().toStdString();
    // The sample must hold a barcode item, because the search result is dereferenced at once.
    const auto& code = std::get<model::TicketBarcode>(*std::find_if(
        r.plugin->layout.items.begin(), r.plugin->layout.items.end(),
        [](const model::TicketItem& i) { return std::holds_alternative<model::TicketBarcode>(i); }));
    const QRect box(code.box.x, code.box.y, code.box.width, code.box.height);
    // Route and ticket number are each padded with zeros to three digits between the start A and
    // the stop B: 3 and 1 read as A003001B.
    const struct {
        int32_t route;
        int16_t ticket;
        const char* reads;
    } cases[] = {{105, 12, "A105012B"}, {3, 1, "A003001B"}, {999, 99, "A999099B"}};
    for (const auto& c : cases) {
        model::TicketValues v = values();
        v.route = c.route;
        v.ticketNumber = c.ticket;
        const QImage img = preview::renderTicket(*r.plugin, v);
        // Top, middle and bottom rows must all decode, so the bars reach over the full height.
        // runs() takes an exclusive end, hence right() + 1.
        for (int y : {box.top(), box.center().y(), box.bottom()})
            EXPECT_EQ(decodeCodabar(runs(img, y, box.left(), box.right() + 1)), QString::fromLatin1(c.reads))
                << c.reads << " row " << y;
        // The bars are one and three pixels wide, as narrow 1 and ratio 2.5 say.
        for (int w : runs(img, box.center().y(), box.left(), box.right() + 1))
            EXPECT_TRUE(w == 1 || w == 3) << w;
    }
    // A ticket outside the plugin's stop range, or a route beyond its routes, carries no barcode.
    for (auto [route, ticket] : {std::pair<int32_t, int16_t>{105, 100}, {1000, 12}, {0, 12}}) {
        model::TicketValues v = values();
        v.route = route;
        v.ticketNumber = ticket;
        // The box must be blank, not merely unreadable.
        EXPECT_EQ(darkPixels(preview::renderTicket(*r.plugin, v), box), 0) << route << "/" << ticket;
    }
}
