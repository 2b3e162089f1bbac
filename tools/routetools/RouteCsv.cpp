/*
 * Converts fare tables between CSV text, rows in memory and the hy3 format, which is only read
 * here. readRouteCsv looks for a header and a readings column in the first record, turns the other
 * records into rows and passes them to checkRoute, which also takes rows that have no line
 * numbers. writeRouteCsv lays out its header so that readRouteCsv recognises or skips it. CSV
 * reading carries on after a bad cell to report further ones and still returns rows, so callers
 * must look at diags before using them; readHy3 returns no rows after an error.
 */
#include "RouteCsv.h"

#include "Messages.h"

#include "platform/core/Cp932.h"

#include <QStringList>
#include <algorithm>

namespace routetools {

namespace {

// What CSV column c holds, for messages.
QString columnMeaning(int column) {
    if (column == 1) return msg(QStringLiteral("csv.stopName"));
    if (column == 2) return msg(QStringLiteral("csv.ticketNumber"));
    // Columns count from 1 and the first two are the name and the ticket number, so column 5 is
    // data column 3 and column 33 is data column 31, the first past the fares.
    const int data = column - 2;
    if (data <= 30) return msg(QStringLiteral("csv.fareColumn")).arg(data);
    return msg(QStringLiteral("csv.dataColumn")).arg(data);
}

// A blank cell counts as 0; nullopt means that the text is no whole number or does not fit 16
// bits.
std::optional<int16_t> parseInt16(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0;
    // Only an optional sign and the digits 0-9: "1,170", "170.0" or "１７０" are no numbers here.
    qsizetype i = (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) ? 1 : 0;
    if (i == t.size()) return std::nullopt;
    for (qsizetype k = i; k < t.size(); ++k)
        if (t[k] < QLatin1Char('0') || t[k] > QLatin1Char('9')) return std::nullopt;
    bool ok = false;
    const long long v = t.toLongLong(&ok);
    // ok is false when the digits overflow even 64 bits; "40000" converts but fails the range.
    if (!ok || v < -32768 || v > 32767) return std::nullopt;
    return static_cast<int16_t>(v);
}

// Follows the same spelling rule as parseInt16 but ignores the range and refuses a blank. The
// difference tells the two kinds of bad cell apart: "40000" is numeric here yet refused there, so
// it is out of range.
bool looksNumeric(const QString& text) {
    const QString t = text.trimmed();
    qsizetype i = (!t.isEmpty() && (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+'))) ? 1 : 0;
    if (i == t.size()) return false;
    for (qsizetype k = i; k < t.size(); ++k)
        if (t[k] < QLatin1Char('0') || t[k] > QLatin1Char('9')) return false;
    return true;
}

} // namespace

QString columnLetters(int column) {
    QString s;
    // Letters have no zero digit, hence the c - 1 in both places: 26 is "Z" and 27 is "AA". For
    // 28, 27 % 26 gives "B", then 27 / 26 leaves 1, which puts "A" in front: "AB".
    for (int c = column; c > 0; c = (c - 1) / 26)
        s.prepend(QChar(u'A' + (c - 1) % 26));
    return s;
}

namespace {

bool isHeader(const CsvRecord& r) {
    // A title for the ticket number and at least one for a data column.
    if (r.fields.size() < 3 || r.at(1).trimmed().isEmpty() || looksNumeric(r.at(1))) return false;
    bool titled = false;
    for (size_t i = 2; i < r.fields.size(); ++i)
        titled = titled || !r.at(i).trimmed().isEmpty();
    if (!titled) return false;
    for (size_t i = 2; i < r.fields.size(); ++i) {
        const QString t = r.at(i).trimmed();
        // A number may stand as a title only when it is the data column's own, "1" at index 2. A
        // first row with a mistyped ticket number and a fare of 170 is therefore read as data and
        // its bad cell reported, instead of being passed over as a header.
        if (looksNumeric(t) && t != QString::number(i - 1)) return false;
    }
    return true;
}

bool isReadingTitle(const QString& text) {
    const QString t = text.trimmed();
    return t == QStringLiteral("よみ") || t == QStringLiteral("読み") || t == QStringLiteral("ヨミ") ||
           t.compare(QLatin1String("reading"), Qt::CaseInsensitive) == 0 ||
           t.compare(QLatin1String("yomi"), Qt::CaseInsensitive) == 0;
}

} // namespace

RouteRows readRouteCsv(const QByteArray& bytes, const QString& file, const RouteCsvOptions& options,
                       Diagnostics& diags) {
    RouteRows out;
    CsvOptions csv;
    csv.encoding = options.encoding;
    csv.comments = true;
    bool first = true;
    int readingColumn = -1; // 0-based, in the file
    out.encoding = readCsv(bytes, file, csv, [&](const CsvRecord& original) {
        const bool firstRecord = first;
        // Cleared before anything can return, so that a header uses up the first record's special
        // treatment.
        first = false;
        if (firstRecord) {
            int titled = -1;
            // Starts at 1 because the first column is the stop's name.
            for (size_t i = 1; i < original.fields.size() && titled < 0; ++i)
                if (isReadingTitle(original.at(i))) titled = static_cast<int>(i);
            CsvRecord rest = original;
            // The header test expects the ticket number's title at index 1, so the readings column
            // is taken out first: "停留所名,よみ,整理券番号,1" is tested as "停留所名,整理券番号,1". If the rest is no
            // header, readingColumn stays -1 and the cell is treated as ordinary data.
            if (titled > 0) rest.fields.erase(rest.fields.begin() + titled);
            if (isHeader(rest)) readingColumn = titled;
        }
        if (firstRecord && (readingColumn > 0 || isHeader(original))) {
            out.headerLine = original.line;
            diags.note(file, original.line, 0,
                       readingColumn > 0 ? msg(QStringLiteral("csv.headerReadings"))
                                               .arg(readingColumn + 1)
                                               .arg(columnLetters(readingColumn + 1))
                                         : msg(QStringLiteral("csv.header")));
            return;
        }
        // The readings column is no data column: the data columns are the others.
        CsvRecord record = original;
        QString reading;
        // A record too short to reach the readings column has no reading, and its cells are
        // already in their places.
        if (readingColumn > 0 && readingColumn < static_cast<int>(record.fields.size())) {
            reading = record.fields[static_cast<size_t>(readingColumn)].text.trimmed();
            record.fields.erase(record.fields.begin() + readingColumn);
        }
        model::FareRow row;
        row.Name = options.fullWidth ? toFullWidth(record.at(0)) : record.at(0);
        // Stored under the name after any widening, because writeRouteCsv finds a reading by
        // comparing it with the row's name.
        if (!reading.isEmpty() && !row.Name.isEmpty()) out.readings.emplace_back(row.Name, reading);
        if (record.fields.size() > 2 + DataColumns) {
            // Cells a spreadsheet pads with are no data; anything else past column 150 is.
            for (size_t i = 2 + DataColumns; i < record.fields.size(); ++i)
                if (!record.fields[i].text.trimmed().isEmpty()) {
                    diags.error(file, record.fields[i].line, static_cast<int>(i) + 1,
                                msg(QStringLiteral("csv.pastLastColumn"))
                                    .arg(i + 1)
                                    .arg(columnLetters(static_cast<int>(i) + 1)));
                    break;
                }
        }
        // Keeps i - 2 below DataColumns when the cell is stored. A shorter record leaves its
        // remaining columns as FareRow sets them up.
        const size_t last = std::min<size_t>(record.fields.size(), 2 + DataColumns);
        for (size_t i = 1; i < last; ++i) {
            const CsvField& f = record.fields[i];
            const int column = static_cast<int>(i) + 1;
            const std::optional<int16_t> v = parseInt16(f.text);
            if (!v) {
                // A title row that isHeader did not accept arrives here as data, so the first
                // record has a message of its own.
                const QString why = looksNumeric(f.text) ? msg(QStringLiteral("csv.outOfRange"))
                                    : firstRecord        ? msg(QStringLiteral("csv.notNumberFirst"))
                                                         : msg(QStringLiteral("csv.notNumber"));
                diags.error(file, f.line, column,
                            msg(QStringLiteral("csv.badCell"))
                                .arg(f.text.trimmed())
                                .arg(column)
                                .arg(columnLetters(column), columnMeaning(column), why));
                // The row is kept with this cell unset, so that its other cells are checked too.
                continue;
            }
            if (i == 1)
                row.TicketNumber = *v;
            else
                row.Data[i - 2] = *v;
        }
        // Rows and lines grow together, since checkRoute finds the line of row i at lines[i].
        out.rows.push_back(std::move(row));
        out.lines.push_back(record.line);
    });
    checkRoute(out.rows, out.lines, file, options.scrolls, diags);
    return out;
}

void checkRoute(const std::vector<model::FareRow>& rows, const std::vector<int>& lines, const QString& file,
                const ScrollRule& scrolls, Diagnostics& diags) {
    const int n = static_cast<int>(rows.size());
    auto lineOf = [&](int i) {
        return i < static_cast<int>(lines.size()) ? lines[static_cast<size_t>(i)] : 0;
    };
    auto stopLabel = [&](int i) {
        return lines.empty() ? msg(QStringLiteral("csv.stopLabel")).arg(i + 1) : QString();
    };
    if (n < MinStops)
        diags.error(file, 0, 0,
                    msg(QStringLiteral("csv.tooFewStops"))
                        .arg(n)
                        .arg(n == 1 ? QString() : msg(QStringLiteral("plural.s")))
                        .arg(MinStops));
    // Points at the first row too many: with indexes from 0, that is row MaxStops.
    if (n > MaxStops)
        diags.error(file, lineOf(MaxStops), 0,
                    msg(QStringLiteral("csv.tooManyStops")).arg(MaxStops + 1).arg(MaxStops).arg(n));
    for (int i = 0; i < n; ++i) {
        const QString& name = rows[static_cast<size_t>(i)].Name;
        const int line = lineOf(i);
        // Collects the findings for this name alone, so that they can be given the stop's label
        // and an earlier stop's error does not suppress this one's scroll check.
        Diagnostics local;
        const qsizetype bytes = checkStopName(name, file, line, 1, local);
        for (Diagnostic d : local.items()) {
            d.message = stopLabel(i) + d.message;
            diags.add(std::move(d));
        }
        // The scroll check is skipped without a rule or when the name has errors. A name that
        // scrolls by itself gets only the first warning, not the second as well.
        if (!scrolls || local.hasErrors()) continue;
        // The route's first stop never shows 「次は」; every other one may.
        if (scrolls(bytes, false))
            diags.warning(file, line, 1,
                          msg(QStringLiteral("name.scrolls")).arg(stopLabel(i), name).arg(bytes));
        else if (i > 0 && scrolls(bytes, true))
            diags.warning(file, line, 1,
                          msg(QStringLiteral("name.scrollsAfterNext")).arg(stopLabel(i), name).arg(bytes));
    }
}

QByteArray writeRouteCsv(const std::vector<model::FareRow>& rows, CsvOutput output,
                         const Readings& readings) {
    // Becomes the highest data column that is not zero in some row. Each row is searched from the
    // right and only down to the highest found so far: rows ending at columns 3 and 7 give 7.
    int columns = 0;
    for (const model::FareRow& row : rows)
        for (int c = DataColumns; c > columns; --c)
            if (row.column(c) != 0) {
                columns = c;
                break;
            }
    // Each row's reading, by its name; a name read twice takes its first reading.
    std::vector<QString> read(rows.size());
    bool anyReading = false;
    for (size_t i = 0; i < rows.size(); ++i)
        for (const auto& [name, reading] : readings)
            if (name == rows[i].Name && !reading.isEmpty()) {
                read[i] = reading;
                anyReading = true;
                break;
            }
    QString text;
    // The readings column is recognised by its title, so this header has to be a real record; the
    // one without readings can be a "#" line, which the reader passes over as a comment.
    if (anyReading) {
        // A header row the reader takes as such: the よみ column is no data
        // column, and a header needs a title over at least one data column.
        columns = std::max(columns, 1);
        QStringList header{QStringLiteral("停留所名"), QStringLiteral("よみ"), QStringLiteral("整理券番号")};
        for (int c = 1; c <= columns; ++c)
            header << QString::number(c);
        text = csvLine(header, true) + QStringLiteral("\r\n");
    } else {
        QStringList header{QStringLiteral("# 停留所名"), QStringLiteral("整理券番号")};
        for (int c = 1; c <= columns; ++c)
            header << QString::number(c);
        text = header.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const model::FareRow& row = rows[i];
        QStringList fields{row.Name};
        if (anyReading) fields << read[i];
        fields << QString::number(row.TicketNumber);
        for (int c = 1; c <= columns; ++c)
            fields << QString::number(row.column(c));
        text += csvLine(fields, true) + QStringLiteral("\r\n");
    }
    // Utf8Bom leaves the switch for the return below, which puts the byte-order mark in front.
    switch (output) {
    case CsvOutput::Cp932:
        return platform::Cp932::encode(text);
    case CsvOutput::Utf8:
        return text.toUtf8();
    case CsvOutput::Utf8Bom:
        break;
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

std::vector<model::FareRow> readHy3(const QByteArray& bytes, const QString& file, Diagnostics& diags) {
    int16_t count = 0;
    if (!model::Hy3Format::readCount(bytes, count)) {
        diags.error(file, 0, 0, msg(QStringLiteral("hy3.tooShort")).arg(bytes.size()));
        return {};
    }
    // The count is a signed 16-bit number, so it can be negative; it must be at least 1 before
    // parse is given it.
    if (count < 1) {
        diags.error(file, 0, 0, msg(QStringLiteral("hy3.badCount")).arg(count));
        return {};
    }
    const model::Hy3Contents c = model::Hy3Format::parse(bytes, count);
    // A file that ends within a record is refused whole; the records before the break are not
    // returned.
    if (c.truncated) {
        diags.error(file, 0, 0, msg(QStringLiteral("hy3.truncated")).arg(count).arg(c.complete));
        return {};
    }
    if (count < MinStops || count > MaxStops)
        diags.warning(file, 0, 0,
                      msg(QStringLiteral("hy3.stopCount")).arg(count).arg(MinStops).arg(MaxStops));
    // Where the last record ends: the name lengths as stored.
    qsizetype used = 2;
    for (int i = 0; i < count; ++i) {
        // The length is stored low byte first: 0x2C 0x01 is 300. The casts to unsigned keep a byte
        // above 0x7F from turning negative. The reads stay within the data because a truncated
        // file has already returned.
        const auto len = static_cast<qsizetype>(static_cast<uint8_t>(bytes[used]) |
                                                (static_cast<uint8_t>(bytes[used + 1]) << 8));
        used += model::Hy3Format::RecordFixedBytes + len;
    }
    if (used < bytes.size())
        diags.warning(file, 0, 0, msg(QStringLiteral("hy3.trailing")).arg(bytes.size() - used));
    // U+FFFD is the replacement character that stands for bytes that could not be decoded. The
    // name is kept as it is, and the warning gives the record's number counted from 1.
    for (size_t i = 0; i < c.records.size(); ++i)
        if (c.records[i].Name.contains(QChar(0xFFFD)))
            diags.warning(file, 0, 0, msg(QStringLiteral("hy3.badName")).arg(i + 1));
    return c.records;
}

} // namespace routetools
