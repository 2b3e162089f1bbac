/*
 * Turns the values of one stop into the strings a ticket's items and barcodes carry. For an item,
 * knownValues first reduces the caller's values to those the plugin prints and the code can read;
 * fill then joins the item's parts and gives up at the first one without a value. barcodeData puts
 * range and character checks around that path, while widestBarcodeData skips knownValues and hands
 * fill the largest values instead. No ticket data is kept between calls, so they can come in any
 * order.
 */
#include "model/TicketPluginFill.h"

#include <QRegularExpression>
#include <cstdlib>
#include <limits>

namespace model {

namespace {

// The sign is set apart so that the zeros land behind it: -5 with pad 3 gives -005. A number
// longer than pad is never cut, and pad 0 adds nothing. Taking qint64 lets even the lowest int32_t
// be negated without overflow.
QString number(qint64 n, int pad) {
    QString digits = QString::number(n < 0 ? -n : n).rightJustified(pad, QLatin1Char('0'));
    return n < 0 ? QLatin1Char('-') + digits : digits;
}

int digitCount(int n) {
    return static_cast<int>(QString::number(n).size());
}

// The values a ticket can print, each present only when the ticket carries it.
struct Known {
    // These three are finished text, so a part's pad has no effect on them. The numbers below stay
    // numbers because each part may pad them differently.
    std::optional<QString> stop, company, code;
    std::optional<QDate> date;
    std::optional<QTime> time;
    std::optional<int32_t> route;
    std::optional<int16_t> ticket;
    std::optional<int16_t> row;
};

// The Prints fields count as on only when they are exactly 1. A date or time that fails to parse
// stays absent, just as if the plugin did not print it.
Known knownValues(const TicketPlugin& p, const TicketValues& v) {
    Known k;
    // At a drop-off-only stop (ticket 0) a real bus issues no ticket: no
    // number is printed, unless the plugin recognises 0 (stop-from = 0).
    if (v.ticketNumber != 0 || p.info.StopFrom == 0) k.ticket = v.ticketNumber;
    if (v.row >= 1) k.row = v.row;
    if (p.info.PrintsStopName == 1 && !v.stopName.isEmpty()) k.stop = v.stopName;
    if (p.info.PrintsDate == 1) k.date = parseTicketDate(v.date);
    if (p.info.PrintsTime == 1) k.time = parseTicketTime(v.time);
    // A route past the maximum is dropped rather than shortened: with RouteMax 99, route 100
    // leaves k.route empty.
    if (p.info.PrintsRoute == 1 && v.route >= 1 && v.route <= p.info.RouteMax) k.route = v.route;
    if (p.info.CompanyCount > 0 && v.company >= 0 && v.company < p.companies.size())
        k.company = p.companies[v.company];
    // The code can be absent while the ticket number is present: with StopTo 50, ticket 60 still
    // fills {ticket} but not {code}.
    if (p.info.PrintsBarcode == 1) k.code = barcodeNumber(p, v);
    return k;
}

// Nothing and an empty string differ here: a missing value gives nothing, while content without
// parts gives an empty string.
std::optional<QString> fill(const Content& content, const Known& k) {
    QString out;
    for (const ContentPart& part : content) {
        std::optional<QString> piece;
        switch (part.field) {
        case Field::Literal:
            piece = part.literal;
            break;
        case Field::Ticket:
            if (k.ticket) piece = number(*k.ticket, part.pad);
            break;
        case Field::Row:
            if (k.row) piece = number(*k.row, part.pad);
            break;
        case Field::Stop:
            piece = k.stop;
            break;
        case Field::Company:
            piece = k.company;
            break;
        case Field::Code:
            piece = k.code;
            break;
        case Field::Route:
            if (k.route) piece = number(*k.route, part.pad);
            break;
        case Field::Date:
            // Upper-case MM is the month in Qt's format; lower-case mm would mean minutes.
            if (k.date) piece = k.date->toString(QStringLiteral("yyyy/MM/dd"));
            break;
        case Field::Year:
            if (k.date) piece = number(k.date->year(), part.pad);
            break;
        case Field::Month:
            if (k.date) piece = number(k.date->month(), part.pad);
            break;
        case Field::Day:
            if (k.date) piece = number(k.date->day(), part.pad);
            break;
        case Field::Time:
            if (k.time) piece = k.time->toString(QStringLiteral("HH:mm"));
            break;
        case Field::Hour:
            if (k.time) piece = number(k.time->hour(), part.pad);
            break;
        case Field::Minute:
            if (k.time) piece = number(k.time->minute(), part.pad);
            break;
        case Field::Second:
            if (k.time) piece = number(k.time->second(), part.pad);
            break;
        }
        if (!piece) return std::nullopt;
        out += *piece;
    }
    return out;
}

bool ticketInRange(const TicketPlugin& p, int16_t ticket) {
    return ticket >= p.info.StopFrom && ticket <= p.info.StopTo;
}

} // namespace

std::optional<QDate> parseTicketDate(const QString& text) {
    static const QRegularExpression mdy(QStringLiteral("^([0-9]{1,2})-([0-9]{1,2})-([0-9]{4})$"));
    static const QRegularExpression ymd(QStringLiteral("^([0-9]{4})/([0-9]{1,2})/([0-9]{1,2})$"));
    const QString t = text.trimmed();
    QDate d;
    if (const auto m = mdy.match(t); m.hasMatch())
        d = QDate(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
    else if (const auto m2 = ymd.match(t); m2.hasMatch())
        d = QDate(m2.captured(1).toInt(), m2.captured(2).toInt(), m2.captured(3).toInt());
    // Catches both failures: text matching neither pattern leaves d as a default, invalid QDate,
    // and 02-30-2024 matches but names no real day.
    if (!d.isValid()) return std::nullopt;
    return d;
}

// Missing seconds count as 0, so 7:05 becomes 07:05:00. The pattern lets 24:00 through, and
// isValid then turns it down.
std::optional<QTime> parseTicketTime(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^([0-9]{1,2}):([0-9]{2})(?::([0-9]{2}))?$"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    const QTime t(m.captured(1).toInt(), m.captured(2).toInt(),
                  m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
    if (!t.isValid()) return std::nullopt;
    return t;
}

// With StopTo 50, RouteMax 999 and direction 1, route 12 and ticket 7 give 012, 1 and 07, joined
// as 012107. The serial scheme gives just 07. PrintsRoute is not consulted, so the code may hold a
// route that the ticket does not print as text.
std::optional<QString> barcodeNumber(const TicketPlugin& p, const TicketValues& v) {
    if (!ticketInRange(p, v.ticketNumber)) return std::nullopt;
    const QString ticket = number(v.ticketNumber, digitCount(p.info.StopTo));
    if (p.info.BarcodeScheme == SerialScheme) return ticket;
    if (v.route < 1 || v.route > p.info.RouteMax) return std::nullopt;
    return number(v.route, digitCount(p.info.RouteMax)) + QString::number(p.direction) + ticket;
}

std::optional<QString> fillContent(const TicketPlugin& plugin, const Content& content,
                                   const TicketValues& v) {
    return fill(content, knownValues(plugin, v));
}

std::optional<QString> barcodeData(const TicketPlugin& plugin, const TicketBarcode& code,
                                   const TicketValues& v) {
    // The ticket range is tested here too because the content need not use {code}; a barcode made
    // only of literals is also left out for a ticket outside the range.
    if (plugin.info.PrintsBarcode != 1 || !ticketInRange(plugin, v.ticketNumber)) return std::nullopt;
    auto data = fillContent(plugin, code.content, v);
    if (!data || data->isEmpty()) return std::nullopt;
    for (QChar c : *data)
        if (!isCodabarData(c)) return std::nullopt;
    return data;
}

QString widestBarcodeData(const TicketPlugin& plugin, const TicketBarcode& code) {
    // Every value present and at its widest; digits all have one width, so the
    // count of digits is what matters.
    Known k;
    k.ticket = static_cast<int16_t>(plugin.info.StopTo);
    // The plugin sets no upper bound for the row, so the type's own maximum, five digits, is used.
    k.row = std::numeric_limits<int16_t>::max();
    k.route = plugin.info.RouteMax;
    k.date = QDate(9999, 12, 31);
    k.time = QTime(23, 59, 59);
    k.code = number(plugin.info.StopTo, digitCount(plugin.info.StopTo));
    // Any single digit serves for the direction, since only the width counts.
    if (plugin.info.BarcodeScheme != SerialScheme)
        k.code = number(plugin.info.RouteMax, digitCount(plugin.info.RouteMax)) + QLatin1Char('0') + *k.code;
    // The stop name and company are left unset, so content that uses either one gives an empty
    // string here.
    return fill(code.content, k).value_or(QString());
}

// The explicit range admits ASCII digits only; QChar::isDigit would also accept full-width ones.
bool isCodabarData(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || QStringLiteral("-$:/.+").contains(c);
}

bool isCodabarStartStop(QChar c) {
    return c >= QLatin1Char('A') && c <= QLatin1Char('D');
}

} // namespace model
