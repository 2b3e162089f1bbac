/*
 * Turns one route row into the ordered cell writes for the panel and picks the chime index and the
 * target row for a step, all from the arguments alone, with no state kept between calls.
 */
#include "model/StopDisplay.h"

namespace model {

int lateNightFare(int16_t fare) {
    return fare == -1 ? -1 : 2 * static_cast<int>(fare);
}

std::vector<CellWrite> stopCells(const FareRow& row, int rowNumber, int section, bool lateNight,
                                 const QString& routeNumber, const InfoNumbers& info) {
    std::vector<CellWrite> writes;
    // A section of 0 or below still starts at cell 1, which keeps the index i - 1 from going
    // negative; a section above 30 writes no fares.
    for (int i = std::max(section, 1); i <= 30; ++i) {
        const int16_t v = row.Data[static_cast<size_t>(i - 1)];
        writes.push_back({i, lateNight ? lateNightFare(v) : static_cast<int>(v)});
    }
    if (info.stopOrder)
        writes.push_back({info.stopOrderCell, info.countFromZero ? rowNumber - 1 : rowNumber});
    if (info.ticketNumber) writes.push_back({info.ticketNumberCell, static_cast<int>(row.TicketNumber)});
    if (info.routeNumber) writes.push_back({info.routeNumberCell, routeNumber});
    if (info.dataColumn)
        writes.push_back({info.dataColumnCell, static_cast<int>(row.column(info.dataColumnNumber))});
    return writes;
}

std::optional<int> stepSoundIndex(bool byColumn, int16_t columnValue) {
    if (!byColumn) return 7;
    // A value of 2 gives 7 + 2 = 9.
    if (columnValue >= 1 && columnValue <= 3) return 7 + columnValue;
    return std::nullopt;
}

std::optional<int> stepTarget(int shownRow, bool forward, int loadedRows) {
    constexpr int TableRows = 301;
    if (!forward) return shownRow > 1 ? std::optional<int>(shownRow - 1) : std::nullopt;
    if (shownRow >= loadedRows || shownRow >= TableRows) return std::nullopt;
    return shownRow + 1;
}

} // namespace model
