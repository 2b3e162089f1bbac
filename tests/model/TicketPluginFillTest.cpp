/*
 * Checks how a ticket's values are put into a plugin's text items and barcodes, and when an item
 * is left out instead. pluginWith builds plugin source text and sends it through the real parser,
 * so the layouts under test obey the parser's rules. stop12 supplies a complete ticket whose
 * fields the tests then change one at a time or in small groups, and fillFirst fills the first
 * text item. An empty optional means that the value or item is not printed, which differs from
 * printing an empty string.
 */
#include "model/TicketPluginFill.h"

#include <functional>
#include <gtest/gtest.h>

using model::TicketPlugin;
using model::TicketValues;

namespace {

// A 200 x 60 ticket printing what the caps line says, with one text item per
// content line, in order.
TicketPlugin pluginWith(const QString& caps, const QStringList& contents, const QString& more = QString()) {
    // The caps lines must come directly after the [plugin] keys, since they belong to that
    // section; more opens sections of its own and therefore follows them.
    QString text = QStringLiteral("TICKET-PLUGIN 1\n[plugin]\nwidth = 200\nheight = 60\n") + caps +
                   QLatin1Char('\n') + more;
    for (const QString& c : contents)
        text += QStringLiteral("[text]\nx = 0\ny = 0\nwidth = 200\nheight = 20\ncontent = %1\n").arg(c);
    const auto r = TicketPlugin::parse(text.toUtf8());
    // EXPECT is used because ASSERT cannot return from a function with a result. After a failed
    // parse the test continues with an empty plugin.
    EXPECT_TRUE(r.ok()) << r.error.text().toStdString();
    return r.plugin.value_or(TicketPlugin{});
}

// The upper limits also set the digit counts in barcodes: 300 gives three digits for the route and
// 50 gives two for the ticket number.
const QString AllOn = QStringLiteral("date = yes\ntime = yes\nroute = yes\nstop = yes\nbarcode = yes\n"
                                     "route-max = 300\nstop-from = 1\nstop-to = 50\n");
// Positions in this list count from 0, so company 1 in stop12 is the second name.
const QString Companies = QStringLiteral("[companies]\n甲バス\n乙交通\n");
const QString OneBarcode =
    QStringLiteral("[barcode]\nx = 0\ny = 20\nwidth = 200\nheight = 20\ncontent = {code}\n");

TicketValues stop12() {
    TicketValues v;
    v.stopName = QStringLiteral("市役所前");
    v.date = QStringLiteral("12-20-2026");
    v.time = QStringLiteral("09:05:30");
    v.route = 105;
    v.ticketNumber = 12;
    v.row = 7;
    v.company = 1;
    return v;
}

// Barcode items are skipped, which matters because pluginWith places the extra sections before the
// text items.
std::optional<QString> fillFirst(const TicketPlugin& p, const TicketValues& v) {
    for (const model::TicketItem& item : p.layout.items)
        if (const auto* t = std::get_if<model::TicketText>(&item))
            return model::fillContent(p, t->content, v);
    // Without this failure, a layout lacking text would return the same empty optional as an item
    // left out, and the tests expecting omission would pass wrongly.
    ADD_FAILURE() << "no text item";
    return std::nullopt;
}

} // namespace

TEST(TicketDate, BothFormsAndNothingElse) {
    // The separator decides the order: dashes mean month-day-year, slashes year/month/day. The
    // slashed form also takes single digits.
    EXPECT_EQ(model::parseTicketDate(QStringLiteral("12-20-2026")), QDate(2026, 12, 20));
    EXPECT_EQ(model::parseTicketDate(QStringLiteral("03-07-2009")), QDate(2009, 3, 7));
    EXPECT_EQ(model::parseTicketDate(QStringLiteral("2009/03/07")), QDate(2009, 3, 7));
    EXPECT_EQ(model::parseTicketDate(QStringLiteral("2009/3/7")), QDate(2009, 3, 7));
    // Matching the pattern is not enough: 02-30-2026 is no calendar day, and 20-12-2026 would need
    // a month 20.
    for (const char* bad :
         {"", "2026-12-20", "12/20/2026", "02-30-2026", "2026/13/01", "20-12-2026", "today"})
        EXPECT_FALSE(model::parseTicketDate(QString::fromUtf8(bad))) << bad;
    EXPECT_EQ(model::parseTicketTime(QStringLiteral("09:05:30")), QTime(9, 5, 30));
    // Seconds may be missing.
    EXPECT_EQ(model::parseTicketTime(QStringLiteral("23:59")), QTime(23, 59));
    for (const char* bad : {"", "24:00:00", "9.05", "09:60"})
        EXPECT_FALSE(model::parseTicketTime(QString::fromUtf8(bad))) << bad;
}

TEST(TicketFill, EveryPlaceholderWhenTheTicketCarriesIt) {
    // A width pads with zeros, so 12 with :3 becomes 012, while a bare placeholder has no padding.
    // Doubled braces print one literal brace: "{{{ticket}}}" is an opening brace, the value 12 and
    // a closing brace.
    const struct {
        const char* content;
        const char* expected;
    } cases[] = {
        {"整理券 {ticket}", "整理券 12"},
        {"{ticket:3}", "012"},
        {"{stop}から乗車", "市役所前から乗車"},
        {"{date}", "2026/12/20"},
        {"{year}年{month}月{day}日", "2026年12月20日"},
        {"{year}.{month:2}.{day:2}", "2026.12.20"},
        {"{time}", "09:05"},
        {"{hour}時{minute:2}分{second}秒", "9時05分30秒"},
        {"系統{route:4}", "系統0105"},
        {"{row}行目", "7行目"},
        {"{company}", "乙交通"},
        {"{code}", "105012"},
        {"{{{ticket}}}", "{12}"},
    };
    for (const auto& c : cases) {
        // {code} becomes 105012 here: route 105 in three digits, 0 as no direction is set, and
        // ticket 12 in two digits.
        const TicketPlugin p = pluginWith(AllOn + QStringLiteral("barcode-scheme = route\n"),
                                          {QString::fromUtf8(c.content)}, Companies + OneBarcode);
        EXPECT_EQ(fillFirst(p, stop12()), std::optional<QString>(QString::fromUtf8(c.expected))) << c.content;
    }
    // The fixed date's form gives the same ticket.
    const TicketPlugin p = pluginWith(AllOn, {QStringLiteral("{date}")}, OneBarcode);
    TicketValues fixed = stop12();
    fixed.date = QStringLiteral("2026/12/20");
    EXPECT_EQ(fillFirst(p, fixed), std::optional<QString>(QStringLiteral("2026/12/20")));
}

TEST(TicketFill, AnItemWithAValueTheTicketDoesNotCarryIsLeftOutWhole) {
    // One value that is not available drops the fixed words around it too, so no ticket shows a
    // label with a gap. A null change leaves stop12 as it is; for instance, its route 105 already
    // exceeds a route-max of 99.
    const struct {
        const char* why;
        QString caps;
        const char* content;
        std::function<void(TicketValues&)> change;
    } cases[] = {
        {"no dates", QStringLiteral("date = no\ntime = yes"), "乗車日 {month}/{day}", nullptr},
        {"no times", QStringLiteral("date = yes\ntime = no"), "{time}発", nullptr},
        {"no stop names", QStringLiteral("stop = no"), "{stop}", nullptr},
        {"no route", QStringLiteral("route = no"), "系統 {route}", nullptr},
        {"no barcode", QStringLiteral("barcode = no"), "{code}", nullptr},
        {"no companies", QStringLiteral("date = yes"), "{company}", nullptr},
        {"date it cannot read", QStringLiteral("date = yes"), "{date}",
         [](TicketValues& v) { v.date.clear(); }},
        {"time it cannot read", QStringLiteral("time = yes"), "{hour}",
         [](TicketValues& v) { v.time = QStringLiteral("25:00:00"); }},
        {"empty stop name", QStringLiteral("stop = yes"), "{stop}",
         [](TicketValues& v) { v.stopName.clear(); }},
        {"route above its range", QStringLiteral("route = yes\nroute-max = 99"), "{route}", nullptr},
        {"route 0", QStringLiteral("route = yes"), "{route}", [](TicketValues& v) { v.route = 0; }},
        {"row before the first", QStringLiteral("date = no"), "{row}", [](TicketValues& v) { v.row = 0; }},
        // A drop-off-only stop issues no ticket.
        {"ticket 0", QStringLiteral("stop-from = 1"), "整理券 {ticket}",
         [](TicketValues& v) { v.ticketNumber = 0; }},
    };
    for (const auto& c : cases) {
        const TicketPlugin p = pluginWith(c.caps, {QString::fromUtf8(c.content)});
        TicketValues v = stop12();
        // Calling an empty std::function would throw, so the rows with nullptr must be skipped.
        if (c.change) c.change(v);
        EXPECT_FALSE(fillFirst(p, v)) << c.why << ": " << fillFirst(p, v).value_or(QString()).toStdString();
    }
    // A company is printed only for a position in the list.
    const TicketPlugin p = pluginWith(QString(), {QStringLiteral("{company}")}, Companies);
    TicketValues v = stop12();
    // The list has two names, so 2 is the first position past its end.
    for (int16_t none : {int16_t(-1), int16_t(2)}) {
        v.company = none;
        EXPECT_FALSE(fillFirst(p, v)) << none;
    }
    // Position 0 is a real company, unlike route 0 or row 0, which count as absent.
    v.company = 0;
    EXPECT_EQ(fillFirst(p, v), std::optional<QString>(QStringLiteral("甲バス")));
    // A plugin that recognises ticket 0 prints it.
    const TicketPlugin zero =
        pluginWith(QStringLiteral("stop-from = 0"), {QStringLiteral("整理券 {ticket}")});
    // The plugin's own range decides: this 0 is printed because stop-from is 0, but was dropped
    // above where stop-from was 1.
    v.ticketNumber = 0;
    EXPECT_EQ(fillFirst(zero, v), std::optional<QString>(QStringLiteral("整理券 0")));
}

TEST(TicketBarcodeNumber, FollowsTheScheme) {
    TicketValues v = stop12();
    // With no scheme given, the code is the ticket number alone, padded to the two digits of
    // stop-to 50. No text items are passed, so the barcode is items[0].
    const TicketPlugin serial = pluginWith(AllOn, {}, OneBarcode);
    EXPECT_EQ(model::barcodeNumber(serial, v), std::optional<QString>(QStringLiteral("12")));
    v.ticketNumber = 3;
    EXPECT_EQ(model::barcodeNumber(serial, v), std::optional<QString>(QStringLiteral("03")));

    const TicketPlugin route =
        pluginWith(AllOn + QStringLiteral("barcode-scheme = route\ndirection = 1\n"), {}, OneBarcode);
    v.route = 7;
    // Route 7 becomes 007, direction adds 1, and ticket 3 becomes 03.
    EXPECT_EQ(model::barcodeNumber(route, v), std::optional<QString>(QStringLiteral("007103")));
    v.route = 301;
    EXPECT_FALSE(model::barcodeNumber(route, v)) << "route above route-max";
    // Puts the route back in range so that the ticket number is the one value out of bounds; 0 and
    // 51 sit just outside 1 to 50.
    v.route = 7;
    for (int16_t outside : {int16_t(0), int16_t(51), int16_t(-1)}) {
        v.ticketNumber = outside;
        EXPECT_FALSE(model::barcodeNumber(serial, v)) << outside;
        EXPECT_FALSE(model::barcodeData(serial, std::get<model::TicketBarcode>(serial.layout.items[0]), v))
            << outside;
    }
}

TEST(TicketBarcodeNumber, BarcodeDataAndItsWidestForm) {
    const TicketPlugin p = pluginWith(AllOn + QStringLiteral("barcode-scheme = route\n"), {},
                                      QStringLiteral("[barcode]\nx = 0\ny = 0\nwidth = 200\nheight = "
                                                     "20\ncontent = {code}-{row:2}+{month:2}{day:2}\n"));
    // This reference points into p, so p must stay alive and unchanged while it is used.
    const auto& code = std::get<model::TicketBarcode>(p.layout.items[0]);
    // Ticket 12 on route 105 gives 105012, row 7 is padded to 07, and December 20 gives 1220.
    EXPECT_EQ(model::barcodeData(p, code, stop12()),
              std::optional<QString>(QStringLiteral("105012-07+1220")));
    // route-max 300 -> 3 digits, flag, stop-to 50 -> 2 digits; a row has up to 5 digits.
    EXPECT_EQ(model::widestBarcodeData(p, code), QStringLiteral("300050-32767+1231"));
    const TicketPlugin off = pluginWith(QStringLiteral("barcode = no"), {}, OneBarcode);
    // The barcode item is still in the layout, but with the capability off it yields no data even
    // for a complete ticket.
    EXPECT_FALSE(model::barcodeData(off, std::get<model::TicketBarcode>(off.layout.items[0]), stop12()));
}
