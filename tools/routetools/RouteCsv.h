#pragma once
// A route as a CSV a spreadsheet can edit, one line per stop in travel order:
//   stop name, ticket number, data column 1, ..., data column 150
// Columns left out or left empty are 0. A line whose first cell starts with '#'
// is a comment.
#include "Csv.h"
#include "Diagnostics.h"
#include "Readings.h"
#include "model/Hy3Format.h"

#include <functional>
#include <vector>

namespace routetools {

constexpr int MinStops = 2;
constexpr int MaxStops = 301;
constexpr int DataColumns = 150;

// Whether a name of 'bytes' code page 932 bytes scrolls on the display, with or
// without 「次は」 before it.
using ScrollRule = std::function<bool(qsizetype bytes, bool prefix)>;

struct RouteCsvOptions {
    Encoding encoding = Encoding::Auto;
    // When set, a name the display can only show scrolling gets a warning.
    ScrollRule scrolls;
    // Half-width letters, digits and signs in names become full-width.
    bool fullWidth = false;
};

struct RouteRows {
    std::vector<model::FareRow> rows;
    std::vector<int> lines; // the CSV line of each row
    Encoding encoding = Encoding::Auto;
    // The line of the header row taken as such (0: none), and the readings of
    // its よみ column.
    int headerLine = 0;
    Readings readings;
};

// Reads a route CSV. A first row whose ticket-number cell is not a number and
// whose data cells are each text or their own column's number
// (「停留所名,整理券番号,1,2,3」, as a spreadsheet's title row has it) is a header
// and no stop; a header cell 「よみ」 (or 読み, reading) marks a column of
// readings, which is no data column. Every finding goes to 'diags' (reading goes on after an
// error, so one run lists them all); the rows are only meant to be written
// when diags has no error. Unreadable CSV throws DataError.
RouteRows readRouteCsv(const QByteArray& bytes, const QString& file, const RouteCsvOptions& options,
                       Diagnostics& diags);

// Checks rows for the fare file and the display, whatever made them: the stop
// count, the names (code page 932, length) and, with a scroll rule, names that
// scroll. 'lines' (optional, one per row) are the source lines for messages;
// without them the row number is given.
void checkRoute(const std::vector<model::FareRow>& rows, const std::vector<int>& lines, const QString& file,
                const ScrollRule& scrolls, Diagnostics& diags);

enum class CsvOutput { Utf8Bom, Utf8, Cp932 };

// The route as CSV text in the output encoding, CR LF line ends, a comment line
// naming the columns first. Data columns go as far as the last one that is not
// 0 in any row. With readings (表記, よみ) that give some stop's name a
// reading, a header row 「停留所名,よみ,整理券番号,1,...」 takes the place of
// the comment line and every stop has its reading (or an empty cell) after its
// name, so readRouteCsv reads them back; without, the text is as it always was.
QByteArray writeRouteCsv(const std::vector<model::FareRow>& rows, CsvOutput output,
                         const Readings& readings = {});

// Reads a fare file's bytes as the simulator does; a file that ends before its
// records do, or a count below 1, is an error; a file the simulator refuses
// for its size (fewer than 2 or more than 301 stops) gives a warning and is
// read whole; bytes after the last record give a warning.
std::vector<model::FareRow> readHy3(const QByteArray& bytes, const QString& file, Diagnostics& diags);

// Spreadsheet name of CSV column c (1 = A, 27 = AA).
QString columnLetters(int column);

} // namespace routetools
