#include "model/DataIo.h"

#include "platform/core/RuntimeError.h"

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
    for (int i = 1; i <= MaxRows; ++i)
        table_[static_cast<size_t>(i)] =
            i <= n ? std::move(route.rows[static_cast<size_t>(i - 1)]) : FareRow{};
    loadedRows_ = n;
}

} // namespace model
