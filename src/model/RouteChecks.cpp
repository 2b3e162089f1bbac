/*
 * Checks a route document stop by stop and returns what it finds as a list of errors, warnings and
 * notes, without changing the document. checkRouteDocument first judges the number of stops, then
 * goes through the rows once, calling checkName and checkReading and checking the ticket number
 * and fares itself. Readings, tickets and fares are compared with those of earlier rows, so the
 * rows must be visited in order. A Findings object gathers the results and puts the stop's label
 * before each message that belongs to a row.
 */
#include "model/RouteChecks.h"

#include "model/ChimeiLayout.h"
#include "model/ReadingsFile.h"
#include "model/StopDisplay.h"
#include "model/StopNameText.h"
#include "platform/core/Cp932.h"

#include <QHash>
#include <algorithm>
#include <array>

namespace model {

namespace {

constexpr int MinStops = 2;
constexpr int MaxStops = 301;
// A ticket within this limit is used as an index into issued, so the limit must not exceed
// RouteDocument::FareColumns.
constexpr int MaxTicket = 30;

// 「3行目「市役所前」」, or 「3行目」 for a stop without a name.
QString stopLabel(const RouteDocument& doc, int row) {
    // 'row' counts from 0 and is not checked here, so it must be an existing stop; the label
    // counts from 1.
    const QString& name = doc.stops[static_cast<size_t>(row)].name;
    const QString line = QStringLiteral("%1行目").arg(row + 1);
    return name.isEmpty() ? line : QStringLiteral("%1「%2」").arg(line, name);
}

// Seconds with one decimal, for how long a pass takes.
QString seconds(long long ms) {
    return QString::number(static_cast<double>(ms) / 1000.0, 'f', 1);
}

// Holds the document by reference, so the document must outlive it.
class Findings {
  public:
    explicit Findings(const RouteDocument& doc) : doc_(doc) {}
    void add(RouteFinding::Severity severity, int row, int column, const QString& text) {
        RouteFinding f;
        f.severity = severity;
        f.row = row;
        f.column = column;
        // A negative row stands for the document as a whole and gets no stop label.
        f.message = row < 0 ? text : stopLabel(doc_, row) + QStringLiteral(": ") + text;
        list_.push_back(std::move(f));
    }
    // Moves the list out, so it is called once, after the last add.
    std::vector<RouteFinding> take() { return std::move(list_); }

  private:
    const RouteDocument& doc_;
    std::vector<RouteFinding> list_;
};

void checkName(const RouteDocument& doc, int row, const RouteCheckSettings& settings, Findings& out) {
    const QString& name = doc.stops[static_cast<size_t>(row)].name;
    if (name.isEmpty()) {
        out.add(RouteFinding::Warning, row, NameColumn, QStringLiteral("停留所名が空です。"));
        return;
    }
    // Comes before the encoding below, so that the byte count is taken only of a name that code
    // page 932 can hold. Only the first such character is reported.
    if (const auto bad = firstUnencodable(name)) {
        out.add(RouteFinding::Error, row, NameColumn,
                QStringLiteral("%1 は運賃ファイル（コードページ932）に書けない文字です。")
                    .arg(describeCharacter(bad->codePoint)));
        return;
    }
    const QByteArray bytes = platform::Cp932::encode(name);
    // The limit is in bytes: 32767 two-byte characters take 65534 and fit, one more makes 65536
    // and does not.
    if (bytes.size() > Hy3Format::MaxNameBytes) {
        out.add(RouteFinding::Error, row, NameColumn,
                QStringLiteral("停留所名が%1バイトあり、運賃ファイルに書ける%2バイトを超えます。")
                    .arg(bytes.size())
                    .arg(Hy3Format::MaxNameBytes));
        return;
    }
    // From here on a finding no longer ends the check, so one name can collect several.
    if (name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r')))
        out.add(RouteFinding::Error, row, NameColumn, QStringLiteral("停留所名に改行が入っています。"));
    if (mixesWidths(name))
        out.add(RouteFinding::Warning, row, NameColumn,
                QStringLiteral("半角と全角の文字が混ざっています（表示器のデータは全角でそろえます）。"));

    if (const auto sub = firstSubstitution(name))
        out.add(RouteFinding::Note, row, NameColumn,
                QStringLiteral("%1 はファイルでは %2 になります（読み戻すと「%3」）。")
                    .arg(describeCharacter(sub->from.unicode()), describeCharacter(sub->to.unicode()),
                         sub->readBack));

    // The display lays the name out by its cells (a straddling character
    // counts a cell more), behind 「次は」 where the prefix shows.
    const int length = chimei::placeName(name).byteLength;
    const bool prefix = settings.prefix && rowCarriesPrefix(row + 1);
    const chimei::LineLayout layout = chimei::layoutLine(length, prefix);
    if (!layout.scrolls) return;
    // A negative start wait counts as 0, so it cannot shorten the time given for a pass.
    const long long passMs = chimei::scrollPassMs(layout.areaWidth, settings.scrollSpeed) +
                             std::max(settings.scrollStartWaitMs, 0);
    // The layout is worked out again without the prefix; if the name then stands still, the prefix
    // alone causes the scrolling and the message says so.
    const bool onlyByPrefix = prefix && !chimei::layoutLine(length, false).scrolls;
    out.add(RouteFinding::Note, row, NameColumn,
            QStringLiteral("%1スクロールします（%2バイト、1回に約%3秒、速さ%4）。")
                .arg(onlyByPrefix ? QStringLiteral("「次は」が付くと") : QString())
                .arg(length)
                .arg(seconds(passMs))
                .arg(settings.scrollSpeed));
}

// The readings go into the route's readings file, which keeps kana only and
// one reading a name.
void checkReading(const RouteDocument& doc, int row, QHash<QString, int>& firstWithReading, Findings& out) {
    const RouteStop& stop = doc.stops[static_cast<size_t>(row)];
    const QString reading = stop.reading.trimmed();
    if (reading.isEmpty()) return;
    // A refused reading is not entered in firstWithReading, so later stops of the same name are
    // never compared with it.
    if (!isKanaReading(reading)) {
        out.add(RouteFinding::Warning, row, ReadingColumn,
                QStringLiteral("よみ「%1」はひらがなかカタカナではないので、読みのファイルに入りません。")
                    .arg(reading));
        return;
    }
    const auto first = firstWithReading.constFind(stop.name);
    if (first == firstWithReading.constEnd()) {
        // The first kana reading of a name stays the reference; a third stop is compared with it
        // too, not with the second.
        firstWithReading.insert(stop.name, row);
        return;
    }
    // trimmed() returns a new string, and binding it to this const reference keeps it alive to the
    // end of the function.
    const QString& firstReading = doc.stops[static_cast<size_t>(*first)].reading.trimmed();
    // Both sides are turned into katakana first, so しやくしょ and シヤクショ count as the same reading.
    if (hiraganaToKatakana(firstReading) != hiraganaToKatakana(reading))
        out.add(RouteFinding::Warning, row, ReadingColumn,
                QStringLiteral("同じ名前の%1とよみが違います（読みのファイルには%2行目の「%3」が入ります）。")
                    .arg(stopLabel(doc, *first))
                    .arg(*first + 1)
                    .arg(firstReading));
}

} // namespace

std::vector<RouteFinding> checkRouteDocument(const RouteDocument& doc, const RouteCheckSettings& settings) {
    Findings out(doc);
    const int rows = doc.rowCount();
    // A wrong number of stops does not end the check; the rows there are still get their own
    // findings.
    if (rows < MinStops)
        out.add(RouteFinding::Error, -1, -3,
                QStringLiteral("停留所は%1つ以上必要です（いまは%2つです）。").arg(MinStops).arg(rows));
    else if (rows > MaxStops)
        out.add(RouteFinding::Error, -1, -3,
                QStringLiteral("停留所は%1までです（いまは%2あります）。").arg(MaxStops).arg(rows));

    // issued[c]: ticket c has been handed out at or before the row in hand;
    // highest[c]: the highest fare in column c from the row that issued it on
    // (cells of -1 left out: they are reported on their own).
    std::array<bool, RouteDocument::FareColumns + 1> issued{};
    std::array<int, RouteDocument::FareColumns + 1> highest;
    // With -1 as the start, a column's first fare of 0 or more never counts as cheaper.
    highest.fill(-1);
    // The row is read only when a ticket is below lastTicket. That cannot happen while lastTicket
    // is 0, so the -1 never reaches stopLabel.
    int lastTicket = 0, lastTicketRow = -1;
    QHash<QString, int> firstWithReading; // name → the row whose reading the readings file gets
    for (int r = 0; r < rows; ++r) {
        const RouteStop& stop = doc.stops[static_cast<size_t>(r)];
        checkName(doc, r, settings, out);
        checkReading(doc, r, firstWithReading, out);

        const int ticket = stop.ticket;
        // A ticket out of range is neither marked as issued nor remembered as the last one, so
        // later rows are compared with the last valid ticket.
        if (ticket < 0 || ticket > MaxTicket) {
            out.add(
                RouteFinding::Error, r, TicketColumn,
                QStringLiteral("整理券番号 %1 は 0 から %2 の範囲にありません。").arg(ticket).arg(MaxTicket));
        } else if (ticket > 0) {
            // 0 is a stop that issues no ticket (the terminus, a stop for alighting only).
            if (ticket < lastTicket)
                out.add(RouteFinding::Warning, r, TicketColumn,
                        QStringLiteral("整理券番号 %1 が前の%2の %3 より小さくなっています。")
                            .arg(ticket)
                            .arg(stopLabel(doc, lastTicketRow))
                            .arg(lastTicket));
            // Updated after a drop as well: for tickets 5, 3, 4 only the 3 is reported, since 4 is
            // compared with 3. A repeated number passes.
            lastTicket = ticket;
            lastTicketRow = r;
            // Set before the fare loop, so the row that issues a ticket already has its own fare
            // in that column checked.
            issued[static_cast<size_t>(ticket)] = true;
        }

        // The -1 cells of tickets already out, as one finding for the row: a
        // stop where no one may alight has them on purpose.
        int firstMarker = 0, lastMarker = 0, markers = 0;
        for (int c = 1; c <= RouteDocument::FareColumns; ++c) {
            if (!issued[static_cast<size_t>(c)]) continue;
            const int fare = stop.data[static_cast<size_t>(c - 1)];
            if (fare == -1) {
                if (markers++ == 0) firstMarker = c;
                lastMarker = c;
                // Skips the comparison and leaves the highest fare alone: after 200, -1, 180 the
                // 180 is still measured against 200.
                continue;
            }
            int& high = highest[static_cast<size_t>(c)];
            if (fare < high)
                out.add(RouteFinding::Warning, r, c,
                        QStringLiteral("整理券%1の運賃 %2 が、手前の停留所の %3 より安くなっています。")
                            .arg(c)
                            .arg(fare)
                            .arg(high));
            // Keeps the maximum, not the latest fare: for 150, 200, 180, 190 both 180 and 190 are
            // reported against 200.
            high = std::max(high, fare);
        }
        if (markers > 0) {
            QString tickets = QStringLiteral("整理券%1").arg(firstMarker);
            if (markers > 1) tickets += QStringLiteral("〜%1").arg(lastMarker);
            // The count is added only when the span has gaps. Columns 2, 3 and 5 give 3 markers
            // over a span of 4, so the text reads 整理券2〜5のうち3枠; columns 2 to 4 give 3 over 3 and no
            // count. Tickets not yet issued also leave gaps.
            if (markers > 1 && markers != lastMarker - firstMarker + 1)
                tickets += QStringLiteral("のうち%1枠").arg(markers);
            const QString why =
                QStringLiteral("もう出ている整理券です。降車できない停留所でなければ運賃を入れます");
            out.add(RouteFinding::Warning, r, firstMarker,
                    QStringLiteral("%1の運賃が -1 です（%2）。").arg(tickets, why));
        }
    }
    return out.take();
}

} // namespace model
