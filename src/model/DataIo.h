#pragma once
// The fare table of the loaded route and the route state shared by the reset,
// the stop display, stepping and entry.
#include "model/Hy3Format.h"
#include "model/RouteLoad.h"

#include <QString>
#include <array>
#include <memory>

namespace model {

class DataIo {
  public:
    static constexpr int MaxRows = 301;

    DataIo();

    // Row r (1..301) of the table; row 0 is never used.
    const FareRow& row(int r) const;

    void ClearFareTable();
    // Column 1: Name (as text); 2: TicketNumber; 3..152: data column c - 2.
    // Any other row or column fails with "subscript out of range" (9).
    void SetFareCell(int Row, int Column, const QString& Value);
    void SetFareCell(int Row, int Column, int Value);

    // Reads the file's records and copies them into the table (loading steps
    // 4 to 7). The count must already have been accepted by the caller.
    // Fails with 9 when the file has more records than the table holds and
    // with 62 when the file ends before its records are complete; in both
    // cases the table is left as it was.
    void loadRecords(const QByteArray& fileBytes);
    // Puts a loaded route into the table: its rows first, the rows after it empty.
    void setRows(LoadedRoute&& route);

    // The rows of the route the table holds: the count of the last file that
    // was accepted whole (RowCount also takes the count of a refused file).
    int loadedRows() const { return loadedRows_; }

    // A route shown for a look only (the route editor's preview of a stop):
    // the table takes its rows and the route state is set to its section 1,
    // while everything the last reset left (table, counts, route, section,
    // row) is kept aside. The first preview keeps it; later ones replace only
    // the preview. endPreview() brings it back whole (every reset calls it
    // first, so the next reset starts from the panel's own route); false
    // when no preview was shown.
    void beginPreview(std::vector<FareRow> rows);
    bool endPreview();
    bool previewing() const { return kept_ != nullptr; }

    int16_t RowCount = 0;
    int16_t CurrentRow = 0;
    int16_t SectionNumber = 0;
    QString RouteNumber;

  private:
    FareRow& checkedRow(int Row, int Column);
    std::array<FareRow, MaxRows + 1> table_;
    int loadedRows_ = 0;
    struct Kept;
    std::shared_ptr<const Kept> kept_;
};

} // namespace model
