#pragma once
// What one stop of the loaded route shows on the panel's fare cells, and the
// rules around it: the late-night fare, the information numbers, the next-stop
// prefix and the stepping chime. Plain functions, called with values.
#include "model/Hy3Format.h"

#include <QString>
#include <optional>
#include <variant>
#include <vector>

namespace model {

// A cell shows a number or a text (the route number as entered).
using CellValue = std::variant<int, QString>;

struct CellWrite {
    int cell; // 1..30; 0 is the hidden template cell
    CellValue value;
};

// The information numbers that overwrite fare cells. A cell of 0 is the
// hidden template: what an unselected cell list addresses.
struct InfoNumbers {
    bool stopOrder = false; // the row's place in the route
    int stopOrderCell = 0;
    bool countFromZero = false;
    bool ticketNumber = false;
    int ticketNumberCell = 0;
    bool routeNumber = false;
    int routeNumberCell = 0;
    bool dataColumn = false; // the value of one data column
    int dataColumnCell = 0;
    int dataColumnNumber = 0; // 1..150; anything else reads 0
};

// The late-night fare is computed wider than 16 bits: a fare above 16383
// doubles to its true value, and the marker -1 stays as it is.
int lateNightFare(int16_t fare);

// The writes one stop makes, in order: the fares from the section up (no
// passenger on this trip holds a lower ticket), then the information numbers,
// the later one winning a shared cell.
std::vector<CellWrite> stopCells(const FareRow& row, int rowNumber, int section, bool lateNight,
                                 const QString& routeNumber, const InfoNumbers& info);

// The route's first row never carries the next-stop prefix.
inline bool rowCarriesPrefix(int rowNumber) {
    return rowNumber >= 2;
}

// The row a step leads to from the shown row (1..), or nothing at either end:
// back stops at row 1, forward at the last row of the route the table holds
// and at the table's last row. A refused file's count does not move the end,
// so stepping never walks into rows the loaded route does not have.
std::optional<int> stepTarget(int shownRow, bool forward, int loadedRows);

// The stepping chime: the one sound (index 7) or, chosen by a data column's
// value 1..3, sound 8..10; any other value plays nothing.
std::optional<int> stepSoundIndex(bool byColumn, int16_t columnValue);

} // namespace model
