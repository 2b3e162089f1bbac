/*
 * Checks how a fare row becomes values for numbered display cells, and which row and sound a step
 * leads to. stopCells returns an ordered list of writes, and finalCells replays it so that the
 * last write to a cell wins, as the tests of overlapping information numbers require. The prefix,
 * sound and step rules are checked as plain functions of their arguments, with an empty optional
 * meaning no sound or no move. The tests share no state.
 */
#include "model/StopDisplay.h"
#include "RouteRows.h"

#include <gtest/gtest.h>
#include <map>

using namespace model;

namespace {

// The value each cell ends with after the writes, in their order.
std::map<int, CellValue> finalCells(const std::vector<CellWrite>& writes) {
    std::map<int, CellValue> cells;
    for (const CellWrite& w : writes)
        cells[w.cell] = w.value;
    return cells;
}

} // namespace

TEST(StopDisplay, FaresFromTheSectionUpAndTheLateNightFare) {
    FareRow row = testing_support::makeRoute(1)[0];
    row.Data[9] = -1;     // cell 10: the marker
    row.Data[10] = 20000; // cell 11: doubles past 16 bits
    auto cells = finalCells(stopCells(row, 1, 3, false, QString(), {}));
    EXPECT_EQ(cells.size(), 28u); // 3..30
    EXPECT_EQ(cells.count(2), 0u);
    // The expected fares follow 100 + 10 * (row + cell): row 1, cell 3 gives 140, or 280 at the
    // late-night rate.
    EXPECT_EQ(std::get<int>(cells[3]), 100 + 10 * 4);
    cells = finalCells(stopCells(row, 1, 3, true, QString(), {}));
    EXPECT_EQ(std::get<int>(cells[3]), 2 * (100 + 10 * 4));
    // The marker must stay -1; doubling it to -2 would turn it into an ordinary number.
    EXPECT_EQ(std::get<int>(cells[10]), -1);
    EXPECT_EQ(std::get<int>(cells[11]), 40000);
    // Cell 30 is the last, so a section starting at 31 has nothing to write.
    EXPECT_TRUE(stopCells(row, 1, 31, false, QString(), {}).empty());
}

TEST(StopDisplay, InformationNumbersOverwriteInOrder) {
    FareRow row = testing_support::makeRoute(5)[4];
    InfoNumbers info;
    info.stopOrder = true;
    info.stopOrderCell = 1;
    info.routeNumber = true;
    info.routeNumberCell = 1; // the later one wins cell 1
    info.ticketNumber = true;
    info.ticketNumberCell = 10;
    info.dataColumn = true;
    info.dataColumnCell = 30;
    info.dataColumnNumber = 40;
    auto cells = finalCells(stopCells(row, 5, 1, true, QStringLiteral("012"), info));
    // The route number stays text, which keeps its leading zero.
    EXPECT_EQ(std::get<QString>(cells[1]), QStringLiteral("012"));
    EXPECT_EQ(std::get<int>(cells[10]), 5); // never doubled
    // Column 40 lies beyond the 30 display cells but can still be read from the row. Its value,
    // 550, is not doubled even though the late-night flag is set.
    EXPECT_EQ(std::get<int>(cells[30]), 100 + 10 * (5 + 40));
    info.routeNumber = false;
    info.countFromZero = true;
    info.dataColumnNumber = 0; // no column chosen reads 0
    cells = finalCells(stopCells(row, 5, 1, false, QString(), info));
    // With the route number off, the stop order shows through in cell 1; row 5 counted from zero
    // is 4.
    EXPECT_EQ(std::get<int>(cells[1]), 4);
    EXPECT_EQ(std::get<int>(cells[30]), 0);
}

TEST(StopDisplay, PrefixAndStepChimeRules) {
    EXPECT_FALSE(rowCarriesPrefix(1));
    EXPECT_TRUE(rowCarriesPrefix(2));
    // With the first argument false, the column value is ignored and the index is 7.
    EXPECT_EQ(stepSoundIndex(false, 0), 7);
    EXPECT_EQ(stepSoundIndex(false, 2), 7);
    // With the first argument true, values 1 to 3 map to value + 7, and the tested values outside
    // that range give no sound.
    const std::pair<int16_t, std::optional<int>> byColumn[] = {
        {0, std::nullopt}, {1, 8}, {2, 9}, {3, 10}, {4, std::nullopt}, {-1, std::nullopt}};
    for (auto [value, index] : byColumn)
        EXPECT_EQ(stepSoundIndex(true, value), index) << value;
}

TEST(StopDisplay, StepsStayInsideTheLoadedRoute) {
    // An empty target refuses the step. Going back needs a shown row above 1, and going forward
    // needs one below loadedRows: 4 of 5 moves to 5, but 5 of 5 stays.
    struct Case {
        int shown;
        bool forward;
        int loadedRows;
        std::optional<int> target;
    } cases[] = {
        {1, false, 5, std::nullopt}, // back on row 1
        {2, false, 5, 1},
        {4, false, 5, 3}, // back may go below the section
        {4, true, 5, 5},
        {5, true, 5, std::nullopt}, // forward on the route's last row
        {1, true, 2, 2},
        {300, true, 301, 301},
        {301, true, 301, std::nullopt}, // the table's last row
        {1, true, 0, std::nullopt},     // no route loaded
    };
    for (const Case& c : cases)
        EXPECT_EQ(stepTarget(c.shown, c.forward, c.loadedRows), c.target)
            << c.shown << (c.forward ? " forward" : " back") << " of " << c.loadedRows;
}
