/*
 * Checks the fare file format and the fare table loaded from it. Hy3Format::write turns rows into
 * bytes and parse turns them back, reporting how many records are complete and whether the file
 * was cut short. DataIo takes those bytes through loadRecords, or single cells through
 * SetFareCell, and the tests look at the result through row. Rows count from 1 to 301, and a
 * refused load or cell must leave the table unchanged.
 */
#include "model/DataIo.h"
#include "RouteRows.h"
#include "platform/core/RuntimeError.h"

#include <functional>
#include <gtest/gtest.h>

using model::DataIo;
using model::FareRow;
using model::Hy3Format;
using platform::RuntimeError;
using testing_support::makeRoute;

namespace {

// Returns 0 when f throws nothing, so a test that expects a refusal fails on a call that went
// through. Any other exception type passes on to the test framework.
int errorNumber(const std::function<void()>& f) {
    try {
        f();
    } catch (const RuntimeError& e) {
        return e.number();
    }
    return 0;
}

} // namespace

TEST(Hy3Format, NameIsLBytesOfCodePage932AndFieldsAreLittleEndian) {
    FareRow row;
    row.Name = QStringLiteral("駅A");
    row.TicketNumber = -2;
    row.Data[0] = 230;
    row.Data[149] = -1;
    QByteArray b = Hy3Format::write({row});
    // The count takes 2 bytes. The record takes 304 plus its name: 2 for L, 2 for the ticket
    // number and 150 columns of 2 each. The name is 3 bytes here, so the ticket starts at 7 and
    // the columns at 9.
    ASSERT_EQ(b.size(), 2 + 304 + 3);
    EXPECT_EQ(b.left(2), QByteArray("\x01\x00", 2));
    EXPECT_EQ(b.mid(2, 2), QByteArray("\x03\x00", 2)); // L counts bytes, not characters
    EXPECT_EQ(b.mid(4, 3), QByteArray("\x89\x77"
                                      "A"));
    EXPECT_EQ(b.mid(7, 2), QByteArray("\xFE\xFF", 2));
    EXPECT_EQ(b.mid(9, 2), QByteArray("\xE6\x00", 2));
    EXPECT_EQ(b.right(2), QByteArray("\xFF\xFF", 2));
    model::Hy3Contents c = Hy3Format::parse(b, 301);
    ASSERT_EQ(c.complete, 1);
    EXPECT_EQ(c.records[0].Name, row.Name);
    EXPECT_EQ(c.records[0].TicketNumber, -2);
    EXPECT_EQ(c.records[0].Data[149], -1);
}

TEST(Hy3Format, ParsingStopsAtTheEndOfAShortFile) {
    QByteArray b = Hy3Format::write(makeRoute(3));
    // The cuts fall inside the count, right behind it, inside the first L, further on among the
    // records, and one byte before the end, which splits the last column of the last record.
    for (int cut : {0, 1, 2, 3, 2 + 304 + 10, static_cast<int>(b.size()) - 1}) {
        model::Hy3Contents c = Hy3Format::parse(b.left(cut), 301);
        EXPECT_TRUE(c.truncated) << cut;
        EXPECT_LT(c.complete, 3) << cut;
    }
    // Bytes after the N-th record are ignored.
    model::Hy3Contents c = Hy3Format::parse(b + QByteArray(50, 'x'), 301);
    EXPECT_FALSE(c.truncated);
    EXPECT_EQ(c.complete, 3);
}

// Cell column 1 is the name, 2 the ticket number, and 3 to 152 are Data[0] to Data[149], so the
// data index is the column less 3.
TEST(DataIo, StartsEmptyAndSetFareCellAddressesNameTicketAndColumns) {
    DataIo d;
    EXPECT_EQ(d.row(301).Name, QString());
    EXPECT_EQ(d.row(1).Data[0], 0);
    d.SetFareCell(5, 1, QStringLiteral("本町"));
    d.SetFareCell(5, 2, 7);
    d.SetFareCell(5, 3, 230);
    d.SetFareCell(5, 152, -1);
    EXPECT_EQ(d.row(5).Name, QStringLiteral("本町"));
    EXPECT_EQ(d.row(5).TicketNumber, 7);
    EXPECT_EQ(d.row(5).Data[0], 230);
    EXPECT_EQ(d.row(5).Data[149], -1);
    d.ClearFareTable();
    EXPECT_EQ(d.row(5).Name, QString());
    EXPECT_EQ(d.row(5).Data[149], 0);
}

TEST(DataIo, OutOfRangeRowOrColumnFailsWithNothingStored) {
    DataIo d;
    const std::pair<int, int> bad[] = {{0, 3}, {302, 3}, {1, 0}, {1, 153}, {-1, 1}};
    for (auto [r, c] : bad)
        EXPECT_EQ(errorNumber([&] { d.SetFareCell(r, c, 5); }), 9) << r << "," << c;
    EXPECT_EQ(errorNumber([&] { d.row(302); }), 9);
    // 40000 does not fit the 16-bit column (at most 32767). The cell address is valid, so this
    // fails with another number than a bad row or column does.
    EXPECT_EQ(errorNumber([&] { d.SetFareCell(1, 3, 40000); }), 6);
    EXPECT_EQ(d.row(1).Data[0], 0);
}

TEST(DataIo, ShorterRouteAfterLongerLeavesNoTrace) {
    DataIo d;
    d.loadRecords(Hy3Format::write(makeRoute(20)));
    EXPECT_EQ(d.row(20).Name, QStringLiteral("停留所20"));
    d.loadRecords(Hy3Format::write(makeRoute(2)));
    EXPECT_EQ(d.row(2).Name, QStringLiteral("停留所2"));
    EXPECT_EQ(d.row(2).Data[0], 100 + 10 * 3);
    EXPECT_EQ(d.row(3).Name, QString());
    EXPECT_EQ(d.row(3).TicketNumber, 0);
    // Rows 3 to 20 held the longer route, so a load that only wrote its own two rows would leave
    // their fares behind.
    for (int r = 3; r <= 301; ++r)
        for (int16_t v : d.row(r).Data)
            ASSERT_EQ(v, 0) << r;
}

TEST(DataIo, RefusedFilesLeaveTheTableAsItWas) {
    DataIo d;
    d.loadRecords(Hy3Format::write(makeRoute(4)));
    // 302 records: more than the table holds.
    EXPECT_EQ(errorNumber([&] { d.loadRecords(Hy3Format::write(makeRoute(302))); }), 9);
    // A file that ends inside its third record.
    QByteArray cut = Hy3Format::write(makeRoute(5)).left(2 + 2 * 310 + 100);
    EXPECT_EQ(errorNumber([&] { d.loadRecords(cut); }), 62);
    // A count that promises more records than the file has.
    EXPECT_EQ(errorNumber([&] { d.loadRecords(Hy3Format::write(makeRoute(2), 9)); }), 62);
    // One look after all three refusals is enough: clearing the table or loading the short route
    // would lose row 4, and storing the oversized file would fill row 5.
    EXPECT_EQ(d.row(4).Name, QStringLiteral("停留所4"));
    EXPECT_EQ(d.row(5).Name, QString());
}
