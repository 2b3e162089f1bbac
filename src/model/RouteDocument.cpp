/*
 * Converts a route between fare-file rows, name readings and an editable list of stops, and builds
 * the undoable edits that change that list. The factories in edits check a request against a const
 * document and return either an edit carrying what it needs to go both ways, or null with a
 * Japanese reason in why. The document changes only when apply or revert runs. Edits address stops
 * by row index, so each must be applied to the document state it was built from and reverted in
 * the opposite order. Clipboard text passes through one parser and one writer that mirror each
 * other's quoting.
 */
#include "model/RouteDocument.h"

#include "model/ReadingsFile.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <limits>
#include <optional>
#include <set>

namespace model {

// ---------------------------------------------------------------------------
// The document

std::vector<FareRow> RouteDocument::fareRows() const {
    // Row i of the result is stop i. Readings have no place in these rows; readings() gives them
    // separately, keyed by name.
    std::vector<FareRow> rows;
    rows.reserve(stops.size());
    for (const RouteStop& stop : stops) {
        FareRow row;
        row.Name = stop.name;
        row.TicketNumber = stop.ticket;
        row.Data = stop.data;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<std::pair<QString, QString>> RouteDocument::readings() const {
    std::vector<std::pair<QString, QString>> out;
    // A name is marked only once a kana reading for it has been taken, so a stop with an unusable
    // reading does not block a later stop of the same name that has a good one.
    QHash<QString, bool> seen;
    for (const RouteStop& stop : stops) {
        // What the readings file keeps: kana only (the checks name the others).
        const QString reading = stop.reading.trimmed();
        if (!isKanaReading(reading) || seen.contains(stop.name)) continue;
        seen.insert(stop.name, true);
        out.emplace_back(stop.name, reading);
    }
    return out;
}

// Readings are joined to rows by stop name, not by position. Stops that share a name therefore all
// receive the same reading, even if they held different ones before being saved, and a name
// without a record gets an empty reading. The number of rows is not checked here.
RouteDocument RouteDocument::fromRows(const std::vector<FareRow>& rows,
                                      const std::vector<std::pair<QString, QString>>& readings) {
    // The first reading given for a name wins, as a readings file's first record does.
    QHash<QString, QString> byName;
    for (const auto& [text, reading] : readings)
        if (!byName.contains(text)) byName.insert(text, reading);
    RouteDocument doc;
    doc.stops.reserve(rows.size());
    for (const FareRow& row : rows) {
        RouteStop stop;
        stop.name = row.Name;
        stop.reading = byName.value(row.Name);
        stop.ticket = row.TicketNumber;
        stop.data = row.Data;
        doc.stops.push_back(std::move(stop));
    }
    return doc;
}

// Gives 0 when all data cells are 0; a -1 fare counts as used. Each row is scanned from the right
// and only down to the best column so far: once one stop has reached column 12, later stops are
// looked at from the last column down to 13.
int RouteDocument::lastUsedColumn() const {
    int last = 0;
    for (const RouteStop& stop : stops)
        for (int c = DataColumns; c > last; --c)
            if (stop.data[static_cast<size_t>(c - 1)] != 0) {
                last = c;
                break;
            }
    return last;
}

// ---------------------------------------------------------------------------
// Columns left to right

int columnAtPosition(int position) {
    // Screen order differs from numeric order: the table shows name (-1), reading (-2), ticket
    // (0), so the first three need a table and only the data columns follow a fixed offset.
    // Positions are not range-checked.
    switch (position) {
    case 0:
        return NameColumn;
    case 1:
        return ReadingColumn;
    case 2:
        return TicketColumn;
    default:
        return position - 2; // 3 → data column 1
    }
}

// The exact inverse of columnAtPosition; the two must change together. Data column 1 is at
// position 3 and column 150 at position 152.
int positionOfColumn(int column) {
    switch (column) {
    case NameColumn:
        return 0;
    case ReadingColumn:
        return 1;
    case TicketColumn:
        return 2;
    default:
        return column + 2;
    }
}

// Relies on the reading column having the lowest number of all columns and on the numbers being
// contiguous up to the last data column.
bool isValidColumn(int column) {
    return column >= ReadingColumn && column <= RouteDocument::DataColumns;
}

// Rows are 0-based in code and 1-based in messages, so row 2 reads as 3行目. Data columns are
// already 1-based and go in unchanged.
QString cellLabel(int row, int column) {
    const QString line = QStringLiteral("%1行目").arg(row + 1);
    switch (column) {
    case NameColumn:
        return line + QStringLiteral("の停留所名");
    case ReadingColumn:
        return line + QStringLiteral("のよみ");
    case TicketColumn:
        return line + QStringLiteral("の整理券番号");
    default:
        return line + QStringLiteral("の%1列目").arg(column);
    }
}

namespace {

// The most stops an insert, a duplicate or a paste may leave in the route. Edits themselves do not
// check it, only the factories do.
constexpr int MaxStops = 301;

// The factories hand their why on unchanged, so a caller that wants no reason may pass null.
void say(QString* why, const QString& text) {
    if (why) *why = text;
}

// Takes a wide type so that a computed fare or a parsed number can be tested before it is narrowed
// to the stored 16 bits.
bool fitsInt16(long long v) {
    return v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max();
}

QString notInt16(const QString& where, long long v) {
    return QStringLiteral("%1の値 %2 は -32768 から 32767 の範囲にありません。").arg(where).arg(v);
}

QString rowOutside(int row, const RouteDocument& doc) {
    return QStringLiteral("%1行目はありません（停留所は%2までです）。").arg(row + 1).arg(doc.rowCount());
}

QString tooManyStops(int result) {
    return QStringLiteral("停留所は%1までです（%2になります）。").arg(MaxStops).arg(result);
}

// Data column 1 lives at index 0. There is no bounds check: the range must have passed checkRange
// when the edit was built.
int16_t& cell(RouteDocument& doc, int row, int column) {
    return doc.stops[static_cast<size_t>(row)].data[static_cast<size_t>(column - 1)];
}

// ---------------------------------------------------------------------------
// The edits

// One stop's name, reading or ticket number.
class FieldEdit final : public RouteEdit {
  public:
    enum Field { Name, Reading, Ticket };
    // Both pairs are always given, but only the pair matching the field is used. The factories
    // pass empty strings or zeros for the other one.
    FieldEdit(int row, Field field, QString beforeText, QString afterText, int16_t beforeTicket,
              int16_t afterTicket)
        : row_(row), field_(field), beforeText_(std::move(beforeText)), afterText_(std::move(afterText)),
          beforeTicket_(beforeTicket), afterTicket_(afterTicket) {}
    void apply(RouteDocument& doc) override { set(doc, afterText_, afterTicket_); }
    void revert(RouteDocument& doc) override { set(doc, beforeText_, beforeTicket_); }
    QString text() const override {
        switch (field_) {
        case Name:
            return QStringLiteral("停留所名の変更");
        case Reading:
            return QStringLiteral("よみの変更");
        case Ticket:
            break;
        }
        return QStringLiteral("整理券番号の変更");
    }

  private:
    // Writes just the member that field_ selects, so the unused text or ticket values cannot
    // overwrite anything.
    void set(RouteDocument& doc, const QString& text, int16_t ticket) const {
        RouteStop& stop = doc.stops[static_cast<size_t>(row_)];
        switch (field_) {
        case Name:
            stop.name = text;
            break;
        case Reading:
            stop.reading = text;
            break;
        case Ticket:
            stop.ticket = ticket;
            break;
        }
    }
    // An index rather than a pointer, because inserting or removing stops between apply and revert
    // may move the stops in memory.
    int row_;
    Field field_;
    QString beforeText_, afterText_;
    int16_t beforeTicket_, afterTicket_;
};

// A block of data cells: only the block's old and new values are kept.
class CellsEdit final : public RouteEdit {
  public:
    // Both vectors must hold rows × columns values, row by row, as cellsOf produces them; write
    // reads them without checking their size.
    CellsEdit(QString text, int row, int column, int rows, int columns, std::vector<int16_t> before,
              std::vector<int16_t> after)
        : text_(std::move(text)), row_(row), column_(column), rows_(rows), columns_(columns),
          before_(std::move(before)), after_(std::move(after)) {}
    void apply(RouteDocument& doc) override { write(doc, after_); }
    void revert(RouteDocument& doc) override { write(doc, before_); }
    QString text() const override { return text_; }

  private:
    // Walks the block in the order cellsOf recorded it. With 2 rows and 3 columns, values[4] goes
    // to the second row, second column.
    void write(RouteDocument& doc, const std::vector<int16_t>& values) const {
        size_t i = 0;
        for (int r = 0; r < rows_; ++r)
            for (int c = 0; c < columns_; ++c)
                cell(doc, row_ + r, column_ + c) = values[i++];
    }
    QString text_;
    int row_, column_, rows_, columns_;
    std::vector<int16_t> before_, after_;
};

// Stops put in before row 'at': 'count' empty ones, or the copy a duplicate makes.
class InsertEdit final : public RouteEdit {
  public:
    InsertEdit(QString text, int at, int count) : text_(std::move(text)), at_(at), count_(count) {}
    // The duplicate form: one stop, whose content is kept so that apply can insert it again after
    // an undo.
    InsertEdit(QString text, int at, RouteStop copy)
        : text_(std::move(text)), at_(at), count_(1), copy_(std::make_unique<RouteStop>(std::move(copy))) {}
    // at_ may equal the number of stops, which appends. The stored copy is copied in, not moved,
    // so that a redo still finds it intact.
    void apply(RouteDocument& doc) override {
        const auto at = doc.stops.begin() + at_;
        if (copy_)
            doc.stops.insert(at, *copy_);
        else
            doc.stops.insert(at, static_cast<size_t>(count_), RouteStop{});
    }
    // Erases by position alone, so the inserted stops must still stand at at_, with later edits
    // already reverted.
    void revert(RouteDocument& doc) override {
        const auto first = doc.stops.begin() + at_;
        doc.stops.erase(first, first + count_);
    }
    QString text() const override { return text_; }

  private:
    QString text_;
    int at_, count_;
    // Null means the edit inserts empty stops; set means count_ is 1.
    std::unique_ptr<RouteStop> copy_;
};

// The removed stops with the rows they held, ascending.
class RemoveEdit final : public RouteEdit {
  public:
    explicit RemoveEdit(std::vector<std::pair<int, RouteStop>> removed) : removed_(std::move(removed)) {}
    // Works from the bottom up so that an erase does not shift rows still to be removed. For rows
    // 2 and 5, row 5 goes first and row 2 keeps its index; the other way round, the old row 5
    // would have moved to 4.
    void apply(RouteDocument& doc) override {
        for (auto it = removed_.rbegin(); it != removed_.rend(); ++it)
            doc.stops.erase(doc.stops.begin() + it->first);
    }
    // Goes top down for the opposite reason: with row 2 back in place, index 5 is again where the
    // second stop belongs. Ascending order of removed_ is required in both directions.
    void revert(RouteDocument& doc) override {
        for (const auto& [row, stop] : removed_)
            doc.stops.insert(doc.stops.begin() + row, stop);
    }
    QString text() const override { return QStringLiteral("停留所の削除"); }

  private:
    std::vector<std::pair<int, RouteStop>> removed_;
};

// Moves a block of consecutive stops. to_ is the row the block's first stop has after the move,
// not a gap between rows of the old order, so undoing is the same move with the two ends
// exchanged.
class MoveEdit final : public RouteEdit {
  public:
    MoveEdit(int first, int count, int to) : first_(first), count_(count), to_(to) {}
    void apply(RouteDocument& doc) override { move(doc, first_, to_); }
    void revert(RouteDocument& doc) override { move(doc, to_, first_); }
    QString text() const override { return QStringLiteral("停留所の移動"); }

  private:
    // Rotates only the stretch between the two places, keeping the order of the block and of the
    // stops it passes. Moving 2 stops from 1 to 3 in A B C D E F rotates B C D E around D and
    // gives A D E B C F, with B now at row 3. Equal rows change nothing.
    void move(RouteDocument& doc, int from, int to) const {
        auto b = doc.stops.begin();
        if (to < from)
            std::rotate(b + to, b + from, b + from + count_);
        else if (to > from)
            std::rotate(b + from, b + from + count_, b + to + count_);
    }
    int first_, count_, to_;
};

// One row's data columns onto other rows; only the targets' old columns are kept.
class CopyRowEdit final : public RouteEdit {
  public:
    using Columns = std::array<int16_t, RouteDocument::DataColumns>;
    // before[i] belongs to row to[i], so both must have the same length and order. A single after
    // is enough because the targets all get the same columns.
    CopyRowEdit(std::vector<int> to, std::vector<Columns> before, const Columns& after)
        : to_(std::move(to)), before_(std::move(before)), after_(after) {}
    void apply(RouteDocument& doc) override {
        for (int row : to_)
            doc.stops[static_cast<size_t>(row)].data = after_;
    }
    void revert(RouteDocument& doc) override {
        for (size_t i = 0; i < to_.size(); ++i)
            doc.stops[static_cast<size_t>(to_[i])].data = before_[i];
    }
    QString text() const override { return QStringLiteral("行のコピー"); }

  private:
    std::vector<int> to_;
    std::vector<Columns> before_;
    Columns after_;
};

// A block of the table from the name column to a data column (a paste, a
// cut): only the block's cells before and after, and how many empty stops it
// appends at the end of the route first.
class BlockEdit final : public RouteEdit {
  public:
    // Positions left to right, as columnAtPosition counts them.
    struct Span {
        // Both ends are inclusive. They are positions, not column numbers, since a block that is
        // contiguous on screen is not so by column number.
        int first = 0, last = 0;
        bool has(int column) const {
            const int p = positionOfColumn(column);
            return p >= first && p <= last;
        }
        // The first data column in the span, 1-based. A span starting left of the data is raised
        // to column 1: positions 1 to 4 give data columns 1 to 2, and positions 5 to 7 give 3 to
        // 5.
        int firstData() const { return std::max(first, positionOfColumn(1)) - positionOfColumn(1) + 1; }
        int lastData() const { return last - positionOfColumn(1) + 1; } // < firstData(): none
    };
    // One state of the block, row by row; a column the block leaves out holds nothing.
    struct Cells {
        // names, readings and tickets hold one entry per row if the span covers that column and
        // are empty otherwise. data holds the rows one after another, each as wide as the span's
        // data part.
        int rows = 0;
        std::vector<QString> names, readings;
        std::vector<int16_t> tickets, data;
    };

    // Must store cells in the order write takes them out. A count of 0 gives an empty state and
    // does not touch the pointer, which is what a paste starting just past the last stop needs.
    static Cells read(const RouteStop* rows, int count, const Span& span) {
        Cells cells;
        cells.rows = count;
        const int d0 = span.firstData(), d1 = span.lastData();
        for (int r = 0; r < count; ++r) {
            const RouteStop& stop = rows[r];
            if (span.has(NameColumn)) cells.names.push_back(stop.name);
            if (span.has(ReadingColumn)) cells.readings.push_back(stop.reading);
            if (span.has(TicketColumn)) cells.tickets.push_back(stop.ticket);
            for (int c = d0; c <= d1; ++c)
                cells.data.push_back(stop.data[static_cast<size_t>(c - 1)]);
        }
        return cells;
    }

    // after covers the whole block, while before covers only the rows that existed, so it has
    // appended fewer rows.
    BlockEdit(QString text, int first, int appended, const Span& span, Cells before, Cells after)
        : text_(std::move(text)), first_(first), appended_(appended), span_(span), before_(std::move(before)),
          after_(std::move(after)) {}
    // The route grows first because the block reaches into the new rows; writing first would index
    // past the end.
    void apply(RouteDocument& doc) override {
        doc.stops.resize(doc.stops.size() + static_cast<size_t>(appended_));
        write(doc, after_);
    }
    // Drops the appended stops from the end, then restores the rest. before_ has no rows for the
    // dropped stops, so the write stays inside the shortened route.
    void revert(RouteDocument& doc) override {
        doc.stops.resize(doc.stops.size() - static_cast<size_t>(appended_));
        write(doc, before_);
    }
    QString text() const override { return text_; }

  private:
    // The width is held at 0 when the span ends before the data columns, where lastData() is below
    // firstData(). With data columns 3 to 5, the third cell of the block's second row is
    // cells.data[5] and lands in stop.data[4], which is column 5.
    void write(RouteDocument& doc, const Cells& cells) const {
        const int d0 = span_.firstData(), width = std::max(span_.lastData() - d0 + 1, 0);
        for (int r = 0; r < cells.rows; ++r) {
            RouteStop& stop = doc.stops[static_cast<size_t>(first_ + r)];
            const auto i = static_cast<size_t>(r);
            if (span_.has(NameColumn)) stop.name = cells.names[i];
            if (span_.has(ReadingColumn)) stop.reading = cells.readings[i];
            if (span_.has(TicketColumn)) stop.ticket = cells.tickets[i];
            for (int c = 0; c < width; ++c)
                stop.data[static_cast<size_t>(d0 - 1 + c)] =
                    cells.data[i * static_cast<size_t>(width) + static_cast<size_t>(c)];
        }
    }
    QString text_;
    int first_, appended_;
    Span span_;
    Cells before_, after_;
};

// Several edits undone and redone as one step. The parts run in order, so a later part's row
// indexes refer to the document as the earlier parts leave it, and revert has to unwind from the
// last part back.
class GroupEdit final : public RouteEdit {
  public:
    GroupEdit(QString text, std::vector<RouteEditPtr> parts)
        : text_(std::move(text)), parts_(std::move(parts)) {}
    void apply(RouteDocument& doc) override {
        for (auto& part : parts_)
            part->apply(doc);
    }
    void revert(RouteDocument& doc) override {
        for (auto it = parts_.rbegin(); it != parts_.rend(); ++it)
            (*it)->revert(doc);
    }
    QString text() const override { return text_; }

  private:
    QString text_;
    std::vector<RouteEditPtr> parts_;
};

bool checkRow(const RouteDocument& doc, int row, QString* why) {
    if (row >= 0 && row < doc.rowCount()) return true;
    say(why, rowOutside(row, doc));
    return false;
}

// The range inside the document's rows and data columns.
bool checkRange(const RouteDocument& doc, const CellRange& range, QString* why) {
    // Emptiness is tested first, since the last row and last column computed below only make sense
    // for at least one of each.
    if (range.rows < 1 || range.columns < 1) {
        say(why, QStringLiteral("範囲が空です。"));
        return false;
    }
    if (range.row < 0 || range.row + range.rows > doc.rowCount()) {
        // Names the row that is at fault: the start if it is negative, otherwise the last row
        // asked for.
        say(why, rowOutside(range.row < 0 ? range.row : range.row + range.rows - 1, doc));
        return false;
    }
    if (range.column < 1 || range.column + range.columns - 1 > RouteDocument::DataColumns) {
        say(why, QStringLiteral("運賃の列は1列目から%1列目までです。").arg(RouteDocument::DataColumns));
        return false;
    }
    return true;
}

// Needs a range that checkRange has accepted. The row-by-row order is the one CellsEdit writes
// back in.
std::vector<int16_t> cellsOf(const RouteDocument& doc, const CellRange& range) {
    std::vector<int16_t> values;
    values.reserve(static_cast<size_t>(range.rows) * static_cast<size_t>(range.columns));
    for (int r = range.row; r < range.row + range.rows; ++r)
        for (int c = range.column; c < range.column + range.columns; ++c)
            values.push_back(doc.stops[static_cast<size_t>(r)].data[static_cast<size_t>(c - 1)]);
    return values;
}

// Records the old values at the moment the edit is built, so the document must not change before
// the edit is applied, or revert would bring back stale fares.
RouteEditPtr cellsEdit(const RouteDocument& doc, const CellRange& range, QString text,
                       std::vector<int16_t> after) {
    return std::make_unique<CellsEdit>(std::move(text), range.row, range.column, range.rows, range.columns,
                                       cellsOf(doc, range), std::move(after));
}

// A number as a spreadsheet gives it: blanks around it, full-width digits and
// signs, thousands separators ("1,200"). Nothing else.
std::optional<long long> parseNumber(const QString& cellText) {
    // NFKC turns full-width digits, signs, commas and the ideographic space into their ASCII
    // forms. The minus sign U+2212 is not changed by it, hence its own test below.
    QString s = cellText.normalized(QString::NormalizationForm_KC).trimmed();
    // A blank cell counts as 0, and clearCells depends on this. A sign with nothing after it is
    // refused instead.
    if (s.isEmpty()) return 0;
    bool negative = false;
    if (s.startsWith(QLatin1Char('-')) || s.startsWith(QChar(0x2212))) {
        negative = true;
        s.remove(0, 1);
    } else if (s.startsWith(QLatin1Char('+'))) {
        s.remove(0, 1);
    }
    if (s.isEmpty() || s.size() > 24) return std::nullopt;
    // Accepts 1,200 and 12,345,678, but refuses ,200 and 12,34 and 1200,000, so a comma used as
    // something other than a thousands separator does not quietly change the number.
    if (s.contains(QLatin1Char(','))) {
        // Groups of three after the first group of one to three digits.
        const QStringList groups = s.split(QLatin1Char(','));
        if (groups.front().isEmpty() || groups.front().size() > 3) return std::nullopt;
        for (qsizetype i = 1; i < groups.size(); ++i)
            if (groups[i].size() != 3) return std::nullopt;
        s.remove(QLatin1Char(','));
    }
    // Anything but ASCII digits is refused by now, including a decimal point or a space inside the
    // number. The size test follows each digit, so v stays near ten thousand million at most and
    // cannot overflow.
    long long v = 0;
    for (QChar ch : s) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return std::nullopt;
        v = v * 10 + (ch.unicode() - '0');
        if (v > 1000000000LL) return negative ? -v : v; // far outside 16 bits already; reported as such
    }
    return negative ? -v : v;
}

// A spreadsheet's clipboard text as lines of cells: cells by tab, lines by LF
// or CR LF, nothing after the last line end. A cell that begins with a double
// quote is read as spreadsheets quote a cell holding a tab, a line break or a
// quote ("" inside for one ") and may then span lines; a quote that does not
// close the cell (text follows it) leaves the cell as written.
std::vector<QStringList> clipboardRows(const QString& text) {
    std::vector<QStringList> rows;
    const qsizetype n = text.size();
    // Empty text gives no lines, which pasteText reports as nothing to paste. A lone LF is
    // different: it gives one line with one empty cell, and so clears a cell.
    if (n == 0) return rows;
    // A CR ends a cell only as part of CR LF or as the last character; elsewhere it is ordinary
    // text.
    const auto endsCell = [&](qsizetype k) {
        return k == n || text[k] == QLatin1Char('\t') || text[k] == QLatin1Char('\n') ||
               (text[k] == QLatin1Char('\r') && (k + 1 == n || text[k + 1] == QLatin1Char('\n')));
    };
    QStringList cells;
    qsizetype i = 0;
    for (;;) {
        QString cell;
        bool quoted = false;
        // Tries the quoted reading without moving i. If the quote stays open or text follows the
        // closing one, as in "a"b, the attempt is dropped and the same cell is read again below,
        // quotes included.
        if (i < n && text[i] == QLatin1Char('"')) {
            qsizetype k = i + 1;
            bool closed = false;
            while (k < n) {
                if (text[k] == QLatin1Char('"')) {
                    // A doubled quote stands for one quote and does not close the cell.
                    if (k + 1 < n && text[k + 1] == QLatin1Char('"')) {
                        cell += QLatin1Char('"');
                        k += 2;
                        continue;
                    }
                    closed = true;
                    ++k;
                    break;
                }
                cell += text[k++];
            }
            quoted = closed && endsCell(k);
            if (quoted) i = k;
        }
        if (!quoted) {
            // Stops only at a tab or LF, so quotes further inside are kept as text. The CR of a
            // line end is cut here because the scan runs over it.
            qsizetype k = i;
            while (k < n && text[k] != QLatin1Char('\t') && text[k] != QLatin1Char('\n'))
                ++k;
            cell = text.mid(i, k - i);
            if (k == n || text[k] == QLatin1Char('\n'))
                if (cell.endsWith(QLatin1Char('\r'))) cell.chop(1);
            i = k;
        } else if (i < n && text[i] == QLatin1Char('\r')) {
            ++i; // the CR of a CR LF after a quoted cell
        }
        cells << cell;
        // Goes round again even when the tab is the last character, so a line ending in a tab has
        // one more, empty cell.
        if (i < n && text[i] == QLatin1Char('\t')) {
            ++i;
            continue;
        }
        rows.push_back(cells);
        cells.clear();
        // i stands on an LF here unless the text is used up. The second test steps past it and
        // stops if nothing follows.
        if (i >= n || ++i >= n) break; // past the LF; a last line end starts no line
    }
    return rows;
}

// A cell's text for a message: a long one is cut, so a pasted page of text
// does not become a page-long message.
QString shortened(const QString& text) {
    constexpr qsizetype Most = 20;
    return text.size() <= Most ? text : text.left(Most) + QStringLiteral("…");
}

// A cell's text as the clipboard carries it: quoted as a spreadsheet quotes
// it when a tab, a line break or a leading quote would change how it reads back.
QString clipboardCell(const QString& text) {
    // A quote in the middle needs no quoting, because clipboardRows gives quotes a meaning only at
    // the start of a cell. A name written as "A" goes out as """A""".
    if (!text.contains(QLatin1Char('\t')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r')) && !text.startsWith(QLatin1Char('"')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

// ---------------------------------------------------------------------------
// The factories

namespace edits {

// Any text is accepted, whatever its length or characters; checkRouteDocument is what reports
// names the fare file cannot hold.
RouteEditPtr setName(const RouteDocument& doc, int row, const QString& name, QString* why) {
    if (!checkRow(doc, row, why)) return nullptr;
    const RouteStop& stop = doc.stops[static_cast<size_t>(row)];
    return std::make_unique<FieldEdit>(row, FieldEdit::Name, stop.name, name, 0, 0);
}

RouteEditPtr setReading(const RouteDocument& doc, int row, const QString& reading, QString* why) {
    if (!checkRow(doc, row, why)) return nullptr;
    const RouteStop& stop = doc.stops[static_cast<size_t>(row)];
    return std::make_unique<FieldEdit>(row, FieldEdit::Reading, stop.reading, reading, 0, 0);
}

// Only the 16-bit limit is enforced, since the value could not be stored otherwise. A ticket above
// 30 is let in and left to the checks to report.
RouteEditPtr setTicket(const RouteDocument& doc, int row, int ticket, QString* why) {
    if (!checkRow(doc, row, why)) return nullptr;
    if (!fitsInt16(ticket)) {
        say(why, notInt16(cellLabel(row, TicketColumn), ticket));
        return nullptr;
    }
    const RouteStop& stop = doc.stops[static_cast<size_t>(row)];
    return std::make_unique<FieldEdit>(row, FieldEdit::Ticket, QString(), QString(), stop.ticket,
                                       static_cast<int16_t>(ticket));
}

RouteEditPtr setCells(const RouteDocument& doc, int row, int column, int rows, int columns,
                      const std::vector<int>& values, QString* why) {
    // The members go row, rows, column, columns, which is not the order of this function's
    // parameters.
    const CellRange range{row, rows, column, columns};
    if (!checkRange(doc, range, why)) return nullptr;
    // The count must match exactly, as CellsEdit would otherwise read past the end of the values.
    if (values.size() != static_cast<size_t>(rows) * static_cast<size_t>(columns)) {
        say(why, QStringLiteral("値の数（%1）が範囲のセルの数（%2）と合いません。")
                     .arg(values.size())
                     .arg(static_cast<long long>(rows) * columns));
        return nullptr;
    }
    std::vector<int16_t> after;
    after.reserve(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        if (!fitsInt16(values[i])) {
            // Turns the flat index back into a cell for the message: with 4 columns, i = 6 is one
            // row down and two columns to the right. One bad value refuses the whole entry.
            const int r = row + static_cast<int>(i) / columns, c = column + static_cast<int>(i) % columns;
            say(why, notInt16(cellLabel(r, c), values[i]));
            return nullptr;
        }
        after.push_back(static_cast<int16_t>(values[i]));
    }
    return cellsEdit(doc, range, QStringLiteral("運賃の入力"), std::move(after));
}

RouteEditPtr insertStops(const RouteDocument& doc, int at, int count, QString* why) {
    // at may equal the row count, which puts the new stops at the end of the route.
    if (at < 0 || at > doc.rowCount()) {
        say(why, rowOutside(at, doc));
        return nullptr;
    }
    if (count < 1) {
        say(why, QStringLiteral("追加する停留所の数は1以上です。"));
        return nullptr;
    }
    if (doc.rowCount() + static_cast<long long>(count) > MaxStops) {
        say(why, tooManyStops(doc.rowCount() + count));
        return nullptr;
    }
    return std::make_unique<InsertEdit>(QStringLiteral("停留所の追加"), at, count);
}

RouteEditPtr removeStops(const RouteDocument& doc, std::vector<int> rows, QString* why) {
    // RemoveEdit needs ascending rows without repeats; a row listed twice would take its neighbour
    // along with it. The caller may pass a selection in any order.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.empty()) {
        say(why, QStringLiteral("削除する停留所が選ばれていません。"));
        return nullptr;
    }
    // All rows are checked before any stop is copied. How few stops remain is not limited here.
    for (int row : rows)
        if (!checkRow(doc, row, why)) return nullptr;
    std::vector<std::pair<int, RouteStop>> removed;
    removed.reserve(rows.size());
    for (int row : rows)
        removed.emplace_back(row, doc.stops[static_cast<size_t>(row)]);
    return std::make_unique<RemoveEdit>(std::move(removed));
}

RouteEditPtr moveStops(const RouteDocument& doc, int first, int count, int to, QString* why) {
    if (count < 1) {
        say(why, QStringLiteral("移動する停留所が選ばれていません。"));
        return nullptr;
    }
    if (!checkRow(doc, first, why) || !checkRow(doc, first + count - 1, why)) return nullptr;
    // to counts in the order after the move, so the last place allowed leaves room for the whole
    // block: with 10 stops and a block of 3, to runs from 0 to 7. A to equal to first is accepted
    // and gives an edit without effect.
    if (to < 0 || to > doc.rowCount() - count) {
        say(why, QStringLiteral("移動先の%1行目は範囲の外です。").arg(to + 1));
        return nullptr;
    }
    return std::make_unique<MoveEdit>(first, count, to);
}

// The copy goes directly below its source and takes over name, reading, ticket number and fares
// alike.
RouteEditPtr duplicateStop(const RouteDocument& doc, int row, QString* why) {
    if (!checkRow(doc, row, why)) return nullptr;
    if (doc.rowCount() + 1 > MaxStops) {
        say(why, tooManyStops(doc.rowCount() + 1));
        return nullptr;
    }
    return std::make_unique<InsertEdit>(QStringLiteral("停留所の複製"), row + 1,
                                        doc.stops[static_cast<size_t>(row)]);
}

RouteEditPtr fillFlat(const RouteDocument& doc, const CellRange& range, int fare, QString* why) {
    if (!checkRange(doc, range, why)) return nullptr;
    if (!fitsInt16(fare)) {
        say(why, notInt16(QStringLiteral("運賃"), fare));
        return nullptr;
    }
    std::vector<int16_t> after(static_cast<size_t>(range.rows) * static_cast<size_t>(range.columns),
                               static_cast<int16_t>(fare));
    return cellsEdit(doc, range, QStringLiteral("運賃の一括入力"), std::move(after));
}

// Treats data column c as the fares for ticket c. The fare starts at base on the stop issuing that
// ticket and rises by step after each group of every stops. With base 200, step 30, every 2 and
// the ticket issued at row 3, rows 3 and 4 get 200, rows 5 and 6 get 230 and row 7 gets 260.
RouteEditPtr fillSteps(const RouteDocument& doc, const CellRange& range, int base, int step, int every,
                       QString* why) {
    if (!checkRange(doc, range, why)) return nullptr;
    if (every < 1) {
        say(why, QStringLiteral("何停留所ごとに上げるかは1以上です。"));
        return nullptr;
    }
    // The first row holding each ticket number, over the whole route: a range
    // that starts mid-route still counts the stops from where the ticket is issued.
    std::array<int, RouteDocument::DataColumns + 1> issued;
    issued.fill(-1);
    for (int r = 0; r < doc.rowCount(); ++r) {
        const int t = doc.stops[static_cast<size_t>(r)].ticket;
        // The first stop wins, so several stops sharing a ticket number do not restart the steps.
        // The bounds also keep ticket 0 and odd values from indexing outside the array.
        if (t >= 1 && t <= RouteDocument::DataColumns && issued[static_cast<size_t>(t)] < 0)
            issued[static_cast<size_t>(t)] = r;
    }
    std::vector<int16_t> after;
    after.reserve(static_cast<size_t>(range.rows) * static_cast<size_t>(range.columns));
    for (int r = range.row; r < range.row + range.rows; ++r)
        for (int c = range.column; c < range.column + range.columns; ++c) {
            const int from = issued[static_cast<size_t>(c)];
            long long fare = 0;
            // Cells above the issuing stop, and whole columns whose ticket is not issued, become 0
            // and lose what they held. Integer division makes the steps.
            if (from >= 0 && from <= r) fare = base + static_cast<long long>(step) * ((r - from) / every);
            if (!fitsInt16(fare)) {
                say(why, notInt16(cellLabel(r, c), fare));
                return nullptr;
            }
            after.push_back(static_cast<int16_t>(fare));
        }
    return cellsEdit(doc, range, QStringLiteral("運賃の一括入力"), std::move(after));
}

RouteEditPtr copyRow(const RouteDocument& doc, int from, std::vector<int> to, QString* why) {
    if (!checkRow(doc, from, why)) return nullptr;
    std::sort(to.begin(), to.end());
    to.erase(std::unique(to.begin(), to.end()), to.end());
    // The source is dropped from the targets, so a selection holding only the source row ends as
    // no target chosen.
    to.erase(std::remove(to.begin(), to.end(), from), to.end());
    if (to.empty()) {
        say(why, QStringLiteral("コピー先の行が選ばれていません。"));
        return nullptr;
    }
    std::vector<CopyRowEdit::Columns> before;
    before.reserve(to.size());
    // Rows are checked as they are read. A bad one abandons the whole copy, and nothing has been
    // changed by then.
    for (int row : to) {
        if (!checkRow(doc, row, why)) return nullptr;
        before.push_back(doc.stops[static_cast<size_t>(row)].data);
    }
    return std::make_unique<CopyRowEdit>(std::move(to), std::move(before),
                                         doc.stops[static_cast<size_t>(from)].data);
}

// All or nothing: lines are parsed into copies of the stops, and a bad cell anywhere refuses the
// paste with its label. row may equal the row count, and lines running past the last stop append
// new ones.
RouteEditPtr pasteText(const RouteDocument& doc, int row, int column, const QString& text, QString* why) {
    if (row < 0 || row > doc.rowCount()) {
        say(why, rowOutside(row, doc));
        return nullptr;
    }
    if (!isValidColumn(column)) {
        say(why, QStringLiteral("貼り付け先の列がありません。"));
        return nullptr;
    }
    const std::vector<QStringList> lines = clipboardRows(text);
    if (lines.empty()) {
        say(why, QStringLiteral("貼り付ける内容がありません。"));
        return nullptr;
    }
    const int rows = static_cast<int>(lines.size());
    if (static_cast<long long>(row) + rows > MaxStops) {
        say(why, QStringLiteral("貼り付けられません: ") + tooManyStops(row + rows));
        return nullptr;
    }
    const int startPosition = positionOfColumn(column);
    const int lastPosition = positionOfColumn(RouteDocument::DataColumns);

    // The lines that fall on existing stops. With 10 stops and 4 lines pasted at row 8, touched is
    // 2 and the other 2 lines become new stops.
    const int touched = std::min(rows, doc.rowCount() - row);
    std::vector<RouteStop> before(doc.stops.begin() + row, doc.stops.begin() + row + touched);
    // Starting from the old stops lets a short line leave the cells to its right alone. The block
    // saved is as wide as the widest line, so those cells are written back with their own old
    // values.
    std::vector<RouteStop> after = before;
    after.resize(static_cast<size_t>(rows));
    int widest = 1;
    for (int i = 0; i < rows; ++i) {
        const QStringList& cells = lines[static_cast<size_t>(i)];
        widest = std::max(widest, static_cast<int>(cells.size()));
        // Counted in positions: 3 cells starting at data column 149 would end at position 153, one
        // beyond the last, and are refused rather than cut off.
        if (startPosition + cells.size() - 1 > lastPosition) {
            say(why, QStringLiteral("貼り付けられません: %1行目が%2列目を超えます。")
                         .arg(row + i + 1)
                         .arg(RouteDocument::DataColumns));
            return nullptr;
        }
        RouteStop& stop = after[static_cast<size_t>(i)];
        for (qsizetype k = 0; k < cells.size(); ++k) {
            const int c = columnAtPosition(startPosition + static_cast<int>(k));
            if (c == NameColumn) {
                // Names are kept exactly as pasted, spaces included, whereas readings are trimmed
                // just below.
                stop.name = cells[k];
                continue;
            }
            if (c == ReadingColumn) {
                stop.reading = cells[k].trimmed();
                continue;
            }
            const std::optional<long long> v = parseNumber(cells[k]);
            if (!v) {
                say(why, QStringLiteral("貼り付けられません: %1の「%2」は数値ではありません。")
                             .arg(cellLabel(row + i, c), shortened(cells[k])));
                return nullptr;
            }
            if (!fitsInt16(*v)) {
                say(why, QStringLiteral("貼り付けられません: ") + notInt16(cellLabel(row + i, c), *v));
                return nullptr;
            }
            (c == TicketColumn ? stop.ticket : stop.data[static_cast<size_t>(c - 1)]) =
                static_cast<int16_t>(*v);
        }
    }
    // One rectangle for all lines, sized by the widest, because BlockEdit keeps a single span for
    // the whole block.
    BlockEdit::Span span{startPosition, startPosition + widest - 1};
    return std::make_unique<BlockEdit>(QStringLiteral("貼り付け"), row, rows - touched, span,
                                       BlockEdit::read(before.data(), touched, span),
                                       BlockEdit::read(after.data(), rows, span));
}

// Empties cells by pasting blanks over them, so clearing shares the paste's undo data. The stops
// themselves stay, even if all their columns are cleared.
RouteEditPtr clearCells(const RouteDocument& doc, int row, int rows, int column, int columns,
                        const QString& text, QString* why) {
    if (rows < 1 || columns < 1) {
        say(why, QStringLiteral("範囲が空です。"));
        return nullptr;
    }
    // With both ends inside the route the paste below cannot append stops, which pasteText alone
    // would allow.
    if (!checkRow(doc, row, why) || !checkRow(doc, row + rows - 1, why)) return nullptr;
    // columns counts to the right on screen, so 3 columns from the name cover name, reading and
    // ticket number.
    if (!isValidColumn(column) ||
        positionOfColumn(column) + columns - 1 > positionOfColumn(RouteDocument::DataColumns)) {
        say(why, QStringLiteral("運賃の列は1列目から%1列目までです。").arg(RouteDocument::DataColumns));
        return nullptr;
    }
    // An empty cell pastes as an empty name or reading and as 0 for a number.
    const QString line = QString(columns - 1, QLatin1Char('\t')) + QLatin1Char('\n');
    RouteEditPtr paste = pasteText(doc, row, column, line.repeated(rows), why);
    if (!paste) return nullptr;
    std::vector<RouteEditPtr> parts;
    parts.push_back(std::move(paste));
    // The group has just one part; it is there so that the step carries the caller's text instead
    // of the paste's own.
    return group(text, std::move(parts));
}

// Null parts, as a refusing factory returns them, are skipped without a message. If none are left
// the result is still an edit, one that does nothing, so callers cannot test it for null to learn
// of a failure.
RouteEditPtr group(const QString& text, std::vector<RouteEditPtr> parts) {
    parts.erase(std::remove(parts.begin(), parts.end(), nullptr), parts.end());
    return std::make_unique<GroupEdit>(text, std::move(parts));
}

} // namespace edits

// Writes text that pasteText reads back into the same cells. Unlike the factories it trims a range
// that is too large to what exists, and gives empty text for an invalid column or when no row is
// left.
QString copyText(const RouteDocument& doc, int row, int rows, int column, int columns) {
    QString out;
    if (!isValidColumn(column)) return out;
    const int firstRow = std::max(row, 0), endRow = std::min(row + rows, doc.rowCount());
    const int start = positionOfColumn(column);
    // One past the last position to copy, held at the end of the data columns.
    const int end = std::min(start + columns, positionOfColumn(RouteDocument::DataColumns) + 1);
    for (int r = firstRow; r < endRow; ++r) {
        const RouteStop& stop = doc.stops[static_cast<size_t>(r)];
        for (int p = start; p < end; ++p) {
            if (p > start) out += QLatin1Char('\t');
            const int c = columnAtPosition(p);
            if (c == NameColumn)
                out += clipboardCell(stop.name);
            else if (c == ReadingColumn)
                out += clipboardCell(stop.reading);
            else if (c == TicketColumn)
                out += QString::number(stop.ticket);
            else
                out += QString::number(stop.data[static_cast<size_t>(c - 1)]);
        }
        // The last row ends with LF too; clipboardRows does not count it as another line. It also
        // keeps a single empty cell from turning into empty text, which could not be pasted.
        out += QLatin1Char('\n');
    }
    return out;
}

} // namespace model
