/*
 * Keeps the fare rows of one route in a fixed table addressed from row 1, together with the route
 * state. Single cells are written through SetFareCell, which checks the position first; whole
 * routes go in through setRows, which overwrites rows 1 to 301 and sets loadedRows_. A preview
 * takes that same path after copying table and state into kept_, and endPreview copies them back.
 */
#include "model/DataIo.h"

#include "platform/core/RuntimeError.h"

#include <algorithm>

using platform::RuntimeError;

namespace model {

DataIo::DataIo() {
    ClearFareTable();
}

const FareRow& DataIo::row(int r) const {
    if (r < 1 || r > MaxRows) throw RuntimeError(platform::err::SubscriptOutOfRange);
    return table_[static_cast<size_t>(r)];
}

void DataIo::ClearFareTable() {
    for (FareRow& r : table_)
        r = FareRow{};
    loadedRows_ = 0;
}

FareRow& DataIo::checkedRow(int Row, int Column) {
    // Column 3 maps to Data[0], so the last column, 152, lands on Data[149].
    if (Row < 1 || Row > MaxRows || Column < 1 || Column > 152)
        throw RuntimeError(platform::err::SubscriptOutOfRange);
    return table_[static_cast<size_t>(Row)];
}

void DataIo::SetFareCell(int Row, int Column, const QString& Value) {
    FareRow& r = checkedRow(Row, Column);
    if (Column == 1) {
        r.Name = Value;
        return;
    }
    bool ok = false;
    // Nothing is stored until the text has converted. Empty text or "12a" is a type mismatch,
    // while "40000" converts and then overflows in the integer overload.
    int v = Value.trimmed().toInt(&ok);
    if (!ok) throw RuntimeError(platform::err::TypeMismatch);
    SetFareCell(Row, Column, v);
}

void DataIo::SetFareCell(int Row, int Column, int Value) {
    FareRow& r = checkedRow(Row, Column);
    if (Column == 1) {
        r.Name = QString::number(Value);
        return;
    }
    if (Value < -32768 || Value > 32767) throw RuntimeError(platform::err::Overflow);
    if (Column == 2)
        r.TicketNumber = static_cast<int16_t>(Value);
    else
        r.Data[static_cast<size_t>(Column - 3)] = static_cast<int16_t>(Value);
}

void DataIo::loadRecords(const QByteArray& fileBytes) {
    setRows(readRecords(fileBytes));
}

void DataIo::setRows(LoadedRoute&& route) {
    // Every row of the new route replaces the old one whole; the rows after it
    // end up empty.
    const int n = std::min<int>(static_cast<int>(route.rows.size()), MaxRows);
    // A longer list is cut to 301 rows. With two rows given, rows 1 and 2 come from indexes 0 and
    // 1, and rows 3 to 301 are cleared.
    for (int i = 1; i <= MaxRows; ++i)
        table_[static_cast<size_t>(i)] =
            i <= n ? std::move(route.rows[static_cast<size_t>(i - 1)]) : FareRow{};
    loadedRows_ = n;
}

struct DataIo::Kept {
    std::vector<FareRow> table; // rows 1..MaxRows
    int loadedRows = 0;
    int16_t RowCount = 0, CurrentRow = 0, SectionNumber = 0;
    QString RouteNumber;
};

void DataIo::beginPreview(std::vector<FareRow> rows) {
    if (!kept_) {
        auto k = std::make_shared<Kept>();
        k->table.assign(table_.begin() + 1, table_.end());
        k->loadedRows = loadedRows_;
        k->RowCount = RowCount;
        k->CurrentRow = CurrentRow;
        k->SectionNumber = SectionNumber;
        k->RouteNumber = RouteNumber;
        // Assigned only once the copy is complete, because a non-null kept_ means a preview is
        // showing.
        kept_ = std::move(k);
    }
    LoadedRoute route;
    // The size must be read before the next line moves the vector away.
    route.count = static_cast<int16_t>(std::min<size_t>(rows.size(), MaxRows));
    route.rows = std::move(rows);
    setRows(std::move(route));
    RowCount = static_cast<int16_t>(loadedRows_);
    SectionNumber = 1;
    CurrentRow = 0;
}

bool DataIo::endPreview() {
    if (!kept_) return false;
    const std::shared_ptr<const Kept> k = std::move(kept_);
    kept_.reset();
    std::copy(k->table.begin(), k->table.end(), table_.begin() + 1);
    loadedRows_ = k->loadedRows;
    RowCount = k->RowCount;
    CurrentRow = k->CurrentRow;
    SectionNumber = k->SectionNumber;
    RouteNumber = k->RouteNumber;
    return true;
}

} // namespace model
