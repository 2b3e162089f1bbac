#pragma once
// A route as the route editor holds it: the stops in travel order, each with
// its name, its reading in kana, its ticket number and its 150 data columns
// (the fares by ticket; -1 marks a fare the unit does not show). Edits are
// values (RouteEdit) that apply to the document and revert exactly, so the
// editor's undo stack and the tests drive the same code. No widgets here.
#include "model/Hy3Format.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace model {

struct RouteStop {
    QString name;
    QString reading; // kana, empty when the name reads as written
    int16_t ticket = 0;
    std::array<int16_t, 150> data{}; // data column c (1..150) at index c - 1

    friend bool operator==(const RouteStop&, const RouteStop&) = default;
};

class RouteDocument {
  public:
    static constexpr int DataColumns = 150;
    static constexpr int FareColumns = 30; // the columns shown before 31..150 are asked for

    std::vector<RouteStop> stops;

    int rowCount() const { return static_cast<int>(stops.size()); }
    // The fare file's rows (readings are not part of it).
    std::vector<FareRow> fareRows() const;
    // (表記, よみ) for every stop with a reading, first occurrence of a name only.
    // Only readings the readings file keeps (kana, isKanaReading) count; they
    // are given trimmed, as typed (hiragana stays hiragana).
    std::vector<std::pair<QString, QString>> readings() const;
    // A document from a fare file's rows and a readings list (表記 → よみ).
    static RouteDocument fromRows(const std::vector<FareRow>& rows,
                                  const std::vector<std::pair<QString, QString>>& readings = {});
    // The last data column that is not 0 in any row (0 when all are).
    int lastUsedColumn() const;

    friend bool operator==(const RouteDocument&, const RouteDocument&) = default;
};

// A rectangle of cells: rows first..first+rows-1 (0-based), data columns
// column..column+columns-1 (1-based, 1..150).
struct CellRange {
    int row = 0, rows = 1;
    int column = 1, columns = 1;
};

// The editor's column numbers: the stop's name, reading and ticket number,
// then data columns 1..150. Left to right the table shows them in the order
// name, reading, ticket, 1, 2, ... 150 (positions 0, 1, 2, 3 ...); a paste or a
// copy runs across the columns in that order.
constexpr int ReadingColumn = -2;
constexpr int NameColumn = -1;
constexpr int TicketColumn = 0;
// Position left to right (0 name, 1 reading, 2 ticket, 3 data column 1 ...) to
// column number and back.
int columnAtPosition(int position);
int positionOfColumn(int column);
// -2..150.
bool isValidColumn(int column);
// How a message names a cell: 「3行目の停留所名」, 「3行目の整理券番号」, 「3行目の5列目」 (row 0-based).
QString cellLabel(int row, int column);

// One undoable edit. apply() and revert() may be called in turn any number of
// times; revert() after apply() gives back the document exactly as it was.
// An edit that does not fit the document (a row outside it, a value outside
// 16 bits) is refused by its factory (nullptr) with a message in 'why'.
// An edit applies to the document as its factory saw it (or as the edits
// before it on the undo stack leave it): every change of the document goes
// through edits, or the undo history is cleared.
class RouteEdit {
  public:
    virtual ~RouteEdit() = default;
    virtual void apply(RouteDocument& doc) = 0;
    virtual void revert(RouteDocument& doc) = 0;
    // What the undo menu says: 「運賃の入力」, 「停留所の追加」 ...
    virtual QString text() const = 0;
};
using RouteEditPtr = std::unique_ptr<RouteEdit>;

namespace edits {
// Cells of one stop's name, reading or ticket number.
RouteEditPtr setName(const RouteDocument& doc, int row, const QString& name, QString* why = nullptr);
RouteEditPtr setReading(const RouteDocument& doc, int row, const QString& reading, QString* why = nullptr);
RouteEditPtr setTicket(const RouteDocument& doc, int row, int ticket, QString* why = nullptr);
// Data cells: the block 'values' (rows × columns, row-major) at (row, column).
RouteEditPtr setCells(const RouteDocument& doc, int row, int column, int rows, int columns,
                      const std::vector<int>& values, QString* why = nullptr);
// 'count' empty stops before row 'at' (at == rowCount() appends).
RouteEditPtr insertStops(const RouteDocument& doc, int at, int count, QString* why = nullptr);
// The given rows (any order, duplicates ignored).
RouteEditPtr removeStops(const RouteDocument& doc, std::vector<int> rows, QString* why = nullptr);
// Rows first..first+count-1 moved so that the first of them lands at 'to' in the result.
RouteEditPtr moveStops(const RouteDocument& doc, int first, int count, int to, QString* why = nullptr);
// A copy of the row right after it.
RouteEditPtr duplicateStop(const RouteDocument& doc, int row, QString* why = nullptr);
// Every cell of the range to one fare.
RouteEditPtr fillFlat(const RouteDocument& doc, const CellRange& range, int fare, QString* why = nullptr);
// Fares by distance: the cell of row r and ticket column c where a ticket c
// has been issued before (or at) row r gets base + step * ((stops travelled) / every),
// stops travelled counted from the first row holding ticket c; cells before
// the ticket is issued are 0. Only the range is touched.
RouteEditPtr fillSteps(const RouteDocument& doc, const CellRange& range, int base, int step, int every,
                       QString* why = nullptr);
// Row 'from''s data columns copied to each of 'to'.
RouteEditPtr copyRow(const RouteDocument& doc, int from, std::vector<int> to, QString* why = nullptr);
// Tab-separated text (a spreadsheet's clipboard: cells by TAB, rows by LF or
// CR LF, a last empty line ignored) pasted with its top left at (row, column).
// Column 0 is the ticket number column, -1 the name column and -2 the reading
// column, so a paste may span names, tickets and fares; the cells of a line go
// to the columns right of 'column' in the table's order (name, reading, ticket,
// 1..150); a cell that begins with a double quote is read as a spreadsheet
// quotes it (and may hold tabs and line breaks). Stops are appended when the
// text runs past the last row (row may be rowCount() to append; up to 301
// stops). An empty number cell is 0; a line shorter than others leaves the
// cells past its end as they were. A cell that is not a number where a number
// goes (or does not fit 16 bits), a line past column 150 or more than 301
// stops refuses the whole paste, naming the cell.
RouteEditPtr pasteText(const RouteDocument& doc, int row, int column, const QString& text,
                       QString* why = nullptr);
// Cut or delete of a block: names and readings emptied, ticket numbers and
// data cells 0, in the same column numbering and order as pasteText ('columns'
// columns left to right from 'column'). The block must lie inside the route.
RouteEditPtr clearCells(const RouteDocument& doc, int row, int rows, int column, int columns,
                        const QString& text = QStringLiteral("切り取り"), QString* why = nullptr);
// Several edits as one undo step, applied in order and reverted in reverse;
// each part is made against the document as the parts before it leave it.
// Null parts are left out.
RouteEditPtr group(const QString& text, std::vector<RouteEditPtr> parts);
} // namespace edits

// The range as tab-separated text for the clipboard; same column numbering
// and order as pasteText (so names, tickets and fares copy together): 'columns'
// columns left to right from 'column'. Each row ends with LF; a name or
// reading with a tab, a line break or a leading double quote is quoted as a
// spreadsheet quotes it ("" for a quote inside), so it pastes back as it was.
// Rows and columns outside the document are left out.
QString copyText(const RouteDocument& doc, int row, int rows, int column, int columns);

// Late-night preview: the fare as the panel shows it with the late-night fare on.
// (Use lateNightFare() from StopDisplay.h.)

} // namespace model
