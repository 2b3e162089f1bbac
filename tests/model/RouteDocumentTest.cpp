/*
 * Checks edits to a route document by comparing whole documents before and after. An edit factory
 * reads a const document and returns either an edit object, which changes a document only when
 * applied, or null with a message. One table drives accepted edits through apply, revert, apply,
 * revert; a second feeds bad arguments and looks for a fragment of the message. The free tests
 * after them cover the 301-stop limit, copy and paste as text, fare filling, and conversion to and
 * from fare rows. Row arguments count from 0 while messages count from 1, and fare column c is
 * stored at data[c - 1].
 */
#include "model/RouteDocument.h"

#include <functional>
#include <gtest/gtest.h>

using namespace model;

namespace {

// Stops "A", "B", ... with tickets 1, 2, ... and fares row*100 + column in
// columns 1..3 (the rest 0), readings on the first stop only.
RouteDocument smallRoute(int stops = 4) {
    // The count must be at least 1, because the reading is written to stops[0] after the loop.
    RouteDocument doc;
    for (int r = 0; r < stops; ++r) {
        RouteStop s;
        s.name = QString(QChar('A' + r));
        s.ticket = static_cast<int16_t>(r + 1);
        // Column c goes to index c - 1, so row 2, column 1 holds 201 in data[0]. Each fare names
        // its own row and column, which makes a misplaced one easy to recognise.
        for (int c = 1; c <= 3; ++c)
            s.data[static_cast<size_t>(c - 1)] = static_cast<int16_t>(r * 100 + c);
        doc.stops.push_back(s);
    }
    doc.stops[0].reading = QStringLiteral("エー");
    return doc;
}

// Used as the failure text of the edit table, where the order of stop names shows at once which
// rows were moved, lost or added.
QStringList names(const RouteDocument& doc) {
    QStringList out;
    for (const RouteStop& s : doc.stops)
        out << s.name;
    return out;
}

// One accepted edit. The factory sees only the const original, and expect builds the wanted result
// by hand on a copy, so the two reach the same document by separate routes.
struct EditCase {
    const char* label;
    std::function<RouteEditPtr(const RouteDocument&)> make;
    const char* undoText;
    std::function<void(RouteDocument&)> expect; // turns the original into the expected result
};

class EditTable : public ::testing::TestWithParam<EditCase> {};

// The edit is built once and then run on a separate copy, so everything it needs for both
// directions has to be held in the edit itself. Each step compares the complete document, which
// also catches changes to cells the edit should not touch.
TEST_P(EditTable, AppliesRevertsAndAppliesAgain) {
    const EditCase& c = GetParam();
    const RouteDocument original = smallRoute();
    RouteDocument expected = original;
    c.expect(expected);

    RouteEditPtr edit = c.make(original);
    // Stops the test here on a refused edit, since the next lines dereference the pointer.
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QString::fromUtf8(c.undoText));
    RouteDocument doc = original;
    edit->apply(doc);
    EXPECT_EQ(doc, expected) << names(doc).join(',').toStdString();
    edit->revert(doc);
    EXPECT_EQ(doc, original) << names(doc).join(',').toStdString();
    // The second round is undo followed by redo. An edit that gave away its stored rows during the
    // first apply, or its saved values during the first revert, would fail only here.
    edit->apply(doc);
    EXPECT_EQ(doc, expected);
    edit->revert(doc);
    EXPECT_EQ(doc, original);
}

// Inserted stops are expected to equal a value-initialised RouteStop, with no name, reading,
// ticket or fare carried over from a neighbour.
RouteStop emptyStop() {
    return RouteStop{};
}

const EditCase editCases[] = {
    {"setName", [](auto& d) { return edits::setName(d, 1, QStringLiteral("市役所前")); }, "停留所名の変更",
     [](RouteDocument& d) { d.stops[1].name = QStringLiteral("市役所前"); }},
    {"setReading", [](auto& d) { return edits::setReading(d, 0, QStringLiteral("シヤクショ")); },
     "よみの変更", [](RouteDocument& d) { d.stops[0].reading = QStringLiteral("シヤクショ"); }},
    {"setTicketOutsideTheUnitsRange", [](auto& d) { return edits::setTicket(d, 3, 31); }, "整理券番号の変更",
     [](RouteDocument& d) { d.stops[3].ticket = 31; }},
    {"setCellsBlock",
     [](auto& d) {
         // The arguments are first row, first column, row count, column count, then the values row
         // by row. The third value, -1, therefore lands in row 2, column 2. 32767 is the largest
         // value a cell can hold.
         return edits::setCells(d, 1, 2, 2, 2, {7, 8, -1, 32767});
     },
     "運賃の入力",
     [](RouteDocument& d) {
         d.stops[1].data[1] = 7;
         d.stops[1].data[2] = 8;
         d.stops[2].data[1] = -1;
         d.stops[2].data[2] = 32767;
     }},
    {"setCellsLastColumn", [](auto& d) { return edits::setCells(d, 3, 150, 1, 1, {-32768}); }, "運賃の入力",
     [](RouteDocument& d) { d.stops[3].data[149] = -32768; }},
    {"insertInTheMiddle", [](auto& d) { return edits::insertStops(d, 1, 2); }, "停留所の追加",
     [](RouteDocument& d) { d.stops.insert(d.stops.begin() + 1, 2, emptyStop()); }},
    {"insertAppends", [](auto& d) { return edits::insertStops(d, 4, 1); }, "停留所の追加",
     [](RouteDocument& d) { d.stops.push_back(emptyStop()); }},
    {"removeUnorderedWithDuplicates",
     [](auto& d) {
         // Rows may come unsorted and repeated. Rows 0, 1 and 3 go, each once, and only "C" from
         // row 2 stays; removing by position one at a time in the given order would hit the wrong
         // stops.
         return edits::removeStops(d, {3, 0, 3, 1});
     },
     "停留所の削除", [](RouteDocument& d) { d.stops = {d.stops[2]}; }},
    {"removeAll",
     [](auto& d) {
         // A route may be emptied completely, and revert must then bring back all four stops from
         // the edit alone.
         return edits::removeStops(d, {0, 1, 2, 3});
     },
     "停留所の削除", [](RouteDocument& d) { d.stops.clear(); }},
    {"moveDown", [](auto& d) { return edits::moveStops(d, 0, 2, 2); }, "停留所の移動",
     [](RouteDocument& d) {
         // The last argument is where the first moved row stands in the result, not a gap in the
         // old order. Moving two rows from 0 to 2 turns A B C D into C D A B.
         d.stops = {d.stops[2], d.stops[3], d.stops[0], d.stops[1]};
     }},
    {"moveUp", [](auto& d) { return edits::moveStops(d, 3, 1, 1); }, "停留所の移動",
     [](RouteDocument& d) {
         // Moving one row from 3 to 1 gives A D B C: the rows between the target and the source
         // slide down by one.
         d.stops = {d.stops[0], d.stops[3], d.stops[1], d.stops[2]};
     }},
    {"moveInPlace", [](auto& d) { return edits::moveStops(d, 1, 2, 1); }, "停留所の移動",
     [](RouteDocument&) {}},
    {"duplicate", [](auto& d) { return edits::duplicateStop(d, 0); }, "停留所の複製",
     [](RouteDocument& d) { d.stops.insert(d.stops.begin() + 1, d.stops[0]); }},
    {"duplicateLast", [](auto& d) { return edits::duplicateStop(d, 3); }, "停留所の複製",
     [](RouteDocument& d) { d.stops.push_back(d.stops[3]); }},
    {"fillFlat",
     [](auto& d) {
         // CellRange is first row, row count, first column, column count. Here that means rows 1
         // and 2 and columns 3 to 5, so the fill also reaches columns that were 0.
         return edits::fillFlat(d, CellRange{1, 2, 3, 3}, 180);
     },
     "運賃の一括入力",
     [](RouteDocument& d) {
         for (int r : {1, 2})
             for (int c : {3, 4, 5})
                 d.stops[static_cast<size_t>(r)].data[static_cast<size_t>(c - 1)] = 180;
     }},
    // Tickets 1..4 issued at rows 0..3; fares 150 + 20 per two stops travelled.
    {"fillSteps",
     [](auto& d) {
         // A fare in column c is 150 + 20 * ((row - issuing row) / 2) in whole numbers, where the
         // issuing row is the one whose ticket is c.
         return edits::fillSteps(d, CellRange{0, 4, 1, 3}, 150, 20, 2);
     },
     "運賃の一括入力",
     [](RouteDocument& d) {
         // Column 1 is issued at row 0, so rows 0 and 1 get 150 and rows 2 and 3 get 170. Rows
         // above the issuing row become 0, which overwrites the fares smallRoute had put there.
         const int16_t want[4][3] = {{150, 0, 0}, {150, 150, 0}, {170, 150, 150}, {170, 170, 150}};
         for (size_t r = 0; r < 4; ++r)
             for (size_t c = 0; c < 3; ++c)
                 d.stops[r].data[c] = want[r][c];
     }},
    {"copyRowToSeveral",
     [](auto& d) {
         // The targets may repeat and may include the source row; both are harmless as long as
         // another row is left. Only the fares are copied, so names, readings and tickets stay as
         // they were.
         return edits::copyRow(d, 2, {0, 3, 0, 2});
     },
     "行のコピー", [](RouteDocument& d) { d.stops[0].data = d.stops[3].data = d.stops[2].data; }},
    {"pasteFares", [](auto& d) { return edits::pasteText(d, 1, 2, QStringLiteral("5\t6\r\n7\t8\r\n")); },
     "貼り付け",
     [](RouteDocument& d) {
         // Pasting starts at row 1, column 2. The CR LF after the last line ends that line and
         // does not begin a third one, so row 3 keeps its fares.
         d.stops[1].data[1] = 5;
         d.stops[1].data[2] = 6;
         d.stops[2].data[1] = 7;
         d.stops[2].data[2] = 8;
     }},
    {"pasteAcrossNameReadingTicketFare",
     [](auto& d) { return edits::pasteText(d, 2, NameColumn, QStringLiteral("駅前\tえきまえ\t9\t1,200")); },
     "貼り付け",
     [](RouteDocument& d) {
         // A paste runs across columns in display order: name, reading, ticket, then fare 1. The
         // comma in "1,200" is accepted as a thousands separator.
         d.stops[2].name = QStringLiteral("駅前");
         d.stops[2].reading = QStringLiteral("えきまえ");
         d.stops[2].ticket = 9;
         d.stops[2].data[0] = 1200;
     }},
    {"pastePastTheEndAppends", [](auto& d) { return edits::pasteText(d, 3, 1, QStringLiteral("1\n2\n3\n")); },
     "貼り付け",
     [](RouteDocument& d) {
         d.stops[3].data[0] = 1;
         // Three lines from row 3 need rows 3 to 5, so the route grows from 4 to 6 stops. The
         // added stops have nothing but the pasted fare.
         d.stops.resize(6);
         d.stops[4].data[0] = 2;
         d.stops[5].data[0] = 3;
     }},
    // A short line leaves the cells past its end; an empty cell is 0; full-width digits and signs count.
    {"pasteRaggedEmptyAndFullWidth",
     [](auto& d) { return edits::pasteText(d, 0, 1, QStringLiteral("１２\t\t－３\n4")); }, "貼り付け",
     [](RouteDocument& d) {
         d.stops[0].data[0] = 12;
         d.stops[0].data[1] = 0;
         d.stops[0].data[2] = -3;
         // The second line has a single cell, so columns 2 and 3 of row 1 stay at 102 and 103.
         d.stops[1].data[0] = 4;
     }},
    // One empty cell as a spreadsheet copies it ("\r\n") clears the cell.
    {"pasteOneEmptyCell", [](auto& d) { return edits::pasteText(d, 2, 3, QStringLiteral("\r\n")); },
     "貼り付け", [](RouteDocument& d) { d.stops[2].data[2] = 0; }},
    {"clearAcrossNameToFare", [](auto& d) { return edits::clearCells(d, 0, 2, NameColumn, 4); }, "切り取り",
     [](RouteDocument& d) {
         // Four columns from the name cover name, reading, ticket and fare 1. Texts become empty
         // and numbers 0, while the stops themselves remain in the route.
         for (size_t r : {0u, 1u}) {
             d.stops[r].name.clear();
             d.stops[r].reading.clear();
             d.stops[r].ticket = 0;
             d.stops[r].data[0] = 0;
         }
     }},
    {"deleteOneFare", [](auto& d) { return edits::clearCells(d, 3, 1, 3, 1, QStringLiteral("削除")); },
     "削除", [](RouteDocument& d) { d.stops[3].data[2] = 0; }},
    // Quoted as a spreadsheet quotes a cell with a line break or a quote in it;
    // a quote that does not close the cell is text.
    {"pasteQuotedCells",
     [](auto& d) {
         // The raw text has two lines of two cells. A line break inside quotes does not end the
         // line, and a doubled quote inside quotes stands for one quote.
         return edits::pasteText(d, 0, NameColumn,
                                 QStringLiteral("\"北\r\n口\"\t\"\"\"みどり\"\"\"\r\n\"a\"b\t\"x\"\r\n"));
     },
     "貼り付け",
     [](RouteDocument& d) {
         d.stops[0].name = QStringLiteral("北\r\n口");
         d.stops[0].reading = QStringLiteral("\"みどり\"");
         // In "a"b the second quote is followed by b instead of a tab or line end, so the cell is
         // taken literally with both of its quotes.
         d.stops[1].name = QStringLiteral("\"a\"b");
         d.stops[1].reading = QStringLiteral("x");
     }},
    {"group",
     [](auto& d) {
         std::vector<RouteEditPtr> parts;
         parts.push_back(edits::insertStops(d, 0, 1));
         // The second edit has to be built against the state the first one leaves. In d, row 0 is
         // still "A"; in this copy it is the new empty stop that the name is meant for.
         RouteDocument after = d;
         parts.front()->apply(after);
         parts.push_back(edits::setName(after, 0, QStringLiteral("始発")));
         // The group carries its own undo text, which is what the table compares; the text of the
         // setName part does not show. Reverting has to undo the name before the insertion for the
         // rows to match.
         return edits::group(QStringLiteral("停留所の追加"), std::move(parts));
     },
     "停留所の追加",
     [](RouteDocument& d) {
         RouteStop s;
         s.name = QStringLiteral("始発");
         d.stops.insert(d.stops.begin(), s);
     }},
};

// The label becomes part of the test name, so it must be unique within the table and use only
// ASCII letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(RouteDocument, EditTable, ::testing::ValuesIn(editCases),
                         [](const auto& info) { return std::string(info.param.label); });

// One refused edit. Only a fragment of the message is compared, usually the row, column or value
// at fault, so the rest of the wording may change without breaking the case.
struct RefusalCase {
    const char* label;
    std::function<RouteEditPtr(const RouteDocument&, QString*)> make;
    const char* says; // a part of the message
};

class RefusalTable : public ::testing::TestWithParam<RefusalCase> {};

// The document is const and the message starts out empty, so a factory that returns null without
// explaining itself fails on the second check.
TEST_P(RefusalTable, RefusesWithAMessage) {
    const RefusalCase& c = GetParam();
    const RouteDocument doc = smallRoute();
    QString why;
    EXPECT_EQ(c.make(doc, &why), nullptr);
    EXPECT_TRUE(why.contains(QString::fromUtf8(c.says))) << why.toStdString();
}

// Rows in the messages are the argument plus 1: row 4 of a four-stop route is reported as 5, and
// row -1 as 0. The limits tested are 16-bit values, 150 fare columns and 301 stops.
const RefusalCase refusalCases[] = {
    {"nameRowOutside", [](auto& d, QString* w) { return edits::setName(d, 4, QStringLiteral("x"), w); },
     "5行目"},
    {"readingNegativeRow", [](auto& d, QString* w) { return edits::setReading(d, -1, QString(), w); },
     "0行目"},
    {"ticketOver16Bits", [](auto& d, QString* w) { return edits::setTicket(d, 0, 32768, w); },
     "1行目の整理券番号の値 32768"},
    {"cellOver16Bits",
     [](auto& d, QString* w) {
         // One bad value refuses the whole block. The second value belongs to column 2 of row 0,
         // and -32769 is one below the smallest 16-bit number.
         return edits::setCells(d, 0, 1, 1, 2, {1, -32769}, w);
     },
     "1行目の2列目の値 -32769"},
    {"cellsWrongCount",
     [](auto& d, QString* w) {
         // Two rows by two columns need four values, but three are given.
         return edits::setCells(d, 0, 1, 2, 2, {1, 2, 3}, w);
     },
     "値の数"},
    {"cellsPastColumn150",
     [](auto& d, QString* w) {
         // The block starts on the last valid column, and its second column would be 151.
         return edits::setCells(d, 0, 150, 1, 2, {1, 2}, w);
     },
     "150列目"},
    {"cellsTicketColumn", [](auto& d, QString* w) { return edits::setCells(d, 0, 0, 1, 1, {1}, w); },
     "1列目"},
    {"cellsRowsPastEnd",
     [](auto& d, QString* w) {
         // Row 3 exists but the second row of the block does not, so the message names the first
         // row outside.
         return edits::setCells(d, 3, 1, 2, 1, {1, 2}, w);
     },
     "5行目"},
    {"insertPast301", [](auto& d, QString* w) { return edits::insertStops(d, 0, 298, w); }, "301"},
    {"insertOutside", [](auto& d, QString* w) { return edits::insertStops(d, 5, 1, w); }, "6行目"},
    {"insertNone", [](auto& d, QString* w) { return edits::insertStops(d, 0, 0, w); }, "1以上"},
    {"removeNone", [](auto& d, QString* w) { return edits::removeStops(d, {}, w); }, "選ばれていません"},
    {"removeOutside",
     [](auto& d, QString* w) {
         // A valid row in the list does not rescue the call: row 9 is outside, so row 1 is not
         // removed either.
         return edits::removeStops(d, {1, 9}, w);
     },
     "10行目"},
    {"movePastTheEnd", [](auto& d, QString* w) { return edits::moveStops(d, 0, 2, 3, w); }, "移動先の4行目"},
    {"moveRowsOutside", [](auto& d, QString* w) { return edits::moveStops(d, 3, 2, 0, w); }, "5行目"},
    {"duplicateOutside", [](auto& d, QString* w) { return edits::duplicateStop(d, 4, w); }, "5行目"},
    {"flatOver16Bits",
     [](auto& d, QString* w) {
         return edits::fillFlat(d, CellRange{0, 1, 1, 1}, 40000, w);
     },
     "40000"},
    {"stepsEveryZero",
     [](auto& d, QString* w) {
         return edits::fillSteps(d, CellRange{0, 1, 1, 1}, 1, 1, 0, w);
     },
     "1以上"},
    {"stepsOverflow",
     [](auto& d, QString* w) {
         // Ticket 1 is issued at row 0 and the fare grows by 500 a stop: 32000, 32500, then 33000
         // at row 2. That third value is the first above 32767, and the message gives its place.
         return edits::fillSteps(d, CellRange{0, 4, 1, 1}, 32000, 500, 1, w);
     },
     "3行目の1列目の値 33000"},
    {"copyRowOnlyItself", [](auto& d, QString* w) { return edits::copyRow(d, 1, {1}, w); }, "コピー先"},
    {"copyRowTargetOutside",
     [](auto& d, QString* w) {
         // Row 2 is a valid target but row 4 is not, and the refusal covers both.
         return edits::copyRow(d, 1, {2, 4}, w);
     },
     "5行目"},
    {"pasteNotANumber",
     [](auto& d, QString* w) { return edits::pasteText(d, 1, 1, QStringLiteral("1\t2\n3\tx"), w); },
     "3行目の2列目の「x」は数値ではありません"},
    {"pasteBadTicket",
     [](auto& d, QString* w) { return edits::pasteText(d, 0, NameColumn, QStringLiteral("a\tb\t1-2"), w); },
     "1行目の整理券番号の「1-2」"},
    {"pasteLongTextIsCutInTheMessage",
     [](auto& d, QString* w) { return edits::pasteText(d, 0, 1, QStringLiteral("x").repeated(500), w); },
     "「xxxxxxxxxxxxxxxxxxxx…」は数値ではありません"},
    {"pasteBadThousands",
     [](auto& d, QString* w) { return edits::pasteText(d, 0, 1, QStringLiteral("1,20"), w); }, "「1,20」"},
    {"pasteOver16Bits",
     [](auto& d, QString* w) { return edits::pasteText(d, 0, 1, QStringLiteral("99999"), w); }, "99999"},
    {"pastePastColumn150",
     [](auto& d, QString* w) { return edits::pasteText(d, 0, 150, QStringLiteral("1\t2"), w); },
     "150列目を超えます"},
    {"pastePast301Stops",
     [](auto& d, QString* w) { return edits::pasteText(d, 2, 1, QStringLiteral("1\n").repeated(300), w); },
     "301"},
    {"pasteEmpty", [](auto& d, QString* w) { return edits::pasteText(d, 0, 1, QString(), w); },
     "内容がありません"},
    {"clearPastTheEnd", [](auto& d, QString* w) { return edits::clearCells(d, 3, 2, 1, 1, QString(), w); },
     "5行目"},
    {"clearPastColumn150",
     [](auto& d, QString* w) { return edits::clearCells(d, 0, 1, 149, 3, QString(), w); }, "150列目"},
    {"pasteRowPastTheEnd",
     [](auto& d, QString* w) { return edits::pasteText(d, 5, 1, QStringLiteral("1"), w); }, "6行目"},
    {"pasteColumnOutside",
     [](auto& d, QString* w) { return edits::pasteText(d, 0, -3, QStringLiteral("1"), w); },
     "列がありません"},
};

INSTANTIATE_TEST_SUITE_P(RouteDocument, RefusalTable, ::testing::ValuesIn(refusalCases),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace

TEST(RouteDocument, InsertUpTo301StopsAndNoMore) {
    RouteDocument doc = smallRoute(1);
    // Inserting at index 1 of a one-stop route appends, and 1 + 300 reaches the limit exactly.
    RouteEditPtr fill = edits::insertStops(doc, 1, 300);
    ASSERT_NE(fill, nullptr);
    fill->apply(doc);
    EXPECT_EQ(doc.rowCount(), 301);
    QString why;
    EXPECT_EQ(edits::insertStops(doc, 0, 1, &why), nullptr);
    // Duplicating adds a stop just as inserting does, so it meets the same limit. The message
    // checked below gives the size that would have resulted, 301 + 1.
    EXPECT_EQ(edits::duplicateStop(doc, 0, &why), nullptr);
    EXPECT_TRUE(why.contains(QStringLiteral("302"))) << why.toStdString();
}

TEST(RouteDocument, PasteFillsAnEmptyRouteTo301Stops) {
    RouteDocument doc;
    const QString text = QStringLiteral("停\t\t1\t100\n").repeated(301);
    RouteEditPtr edit = edits::pasteText(doc, 0, NameColumn, text);
    ASSERT_NE(edit, nullptr);
    edit->apply(doc);
    ASSERT_EQ(doc.rowCount(), 301);
    EXPECT_EQ(doc.stops[300].name, QStringLiteral("停"));
    EXPECT_EQ(doc.stops[300].data[0], 100);
    // All the stops came from the paste, so undoing it has to remove them and not merely clear
    // their cells.
    edit->revert(doc);
    EXPECT_EQ(doc.rowCount(), 0);
}

TEST(RouteDocument, PasteKeepsTheLastLineWhenItIsNotEmptyAndOnlyOneEmptyLineGoes) {
    RouteDocument doc = smallRoute();
    // "1\n\n": the second line is an empty cell (0), the third, after the last LF, is dropped.
    RouteEditPtr edit = edits::pasteText(doc, 0, 1, QStringLiteral("9\n\n"));
    ASSERT_NE(edit, nullptr);
    edit->apply(doc);
    EXPECT_EQ(doc.stops[0].data[0], 9);
    EXPECT_EQ(doc.stops[1].data[0], 0);
    // Row 2 still has its 201 from smallRoute, which proves that the text gave two lines and not
    // three.
    EXPECT_EQ(doc.stops[2].data[0], 201);
    EXPECT_EQ(doc.rowCount(), 4);
}

TEST(RouteDocument, CopyTextRoundTripsThroughPaste) {
    RouteDocument doc = smallRoute();
    doc.stops[1].name = QStringLiteral("a\tb");
    doc.stops[2].reading = QStringLiteral("\"シー\"");
    doc.stops[2].data[1] = -1;
    // The arguments are first row, row count, first column, column count. A cell containing a tab
    // or a quote is wrapped in quotes with its inner quotes doubled; the others are written bare,
    // and each row ends in LF.
    const QString text = copyText(doc, 0, 3, NameColumn, 5);
    EXPECT_EQ(text,
              QStringLiteral("A\tエー\t1\t1\t2\n\"a\tb\"\t\t2\t101\t102\nC\t\"\"\"シー\"\"\"\t3\t201\t-1\n"));

    // The target has one stop, so the paste overwrites it and appends two more. Fares from column
    // 3 on are not in the text, so the second copy covers the same five columns.
    RouteDocument other = smallRoute(1);
    RouteEditPtr edit = edits::pasteText(other, 0, NameColumn, text);
    ASSERT_NE(edit, nullptr);
    edit->apply(other);
    EXPECT_EQ(copyText(other, 0, 3, NameColumn, 5), text);
    EXPECT_EQ(other.stops[1].name, QStringLiteral("a\tb"));
    EXPECT_EQ(other.stops[2].reading, QStringLiteral("\"シー\""));
    EXPECT_EQ(other.stops[2].data[1], -1);
    // Outside the document and past column 150 is left out.
    EXPECT_EQ(copyText(doc, 3, 5, 149, 5), QStringLiteral("0\t0\n"));
    // A start row beyond the end gives an empty text, not an error.
    EXPECT_EQ(copyText(doc, 9, 1, 1, 1), QString());
}

TEST(RouteDocument, FillStepsCountsFromWhereTheTicketIsIssuedEvenOutsideTheRange) {
    RouteDocument doc = smallRoute(6);
    for (int r = 0; r < 6; ++r)
        doc.stops[static_cast<size_t>(r)].ticket = static_cast<int16_t>(r < 2 ? 1 : 2); // 1 1 2 2 2 2
    // The range is rows 3 to 5 and columns 2 and 3. The stops before row 3 still matter, because
    // the counting starts where a ticket is first issued.
    RouteEditPtr edit = edits::fillSteps(doc, CellRange{3, 3, 2, 2}, 200, 10, 1);
    ASSERT_NE(edit, nullptr);
    edit->apply(doc);
    // Column 2: ticket 2 first at row 2; column 3: no stop issues ticket 3.
    EXPECT_EQ(doc.stops[3].data[1], 210);
    // Row 5 is three stops after row 2, so 200 + 3 * 10. Counting from the top of the range would
    // give 220.
    EXPECT_EQ(doc.stops[5].data[1], 230);
    // A column without an issuing stop is set to 0, replacing the earlier 503.
    EXPECT_EQ(doc.stops[5].data[2], 0);
    EXPECT_EQ(doc.stops[2].data[1], 202); // outside the range, untouched
    EXPECT_EQ(doc.stops[5].data[0], 501);
}

TEST(RouteDocument, RowsReadingsAndLastColumn) {
    std::vector<FareRow> rows(3);
    rows[0].Name = QStringLiteral("駅前");
    rows[1].Name = QStringLiteral("本町");
    rows[2].Name = QStringLiteral("駅前");
    rows[1].TicketNumber = 2;
    // Index 41 is column 42. A negative fare counts as used, so this one cell decides
    // lastUsedColumn.
    rows[1].Data[41] = -1;
    // Readings are matched to rows by name, so both stops called 駅前 receive one. When the list
    // repeats a name, its first entry wins.
    RouteDocument doc = RouteDocument::fromRows(rows, {{QStringLiteral("駅前"), QStringLiteral("エキマエ")},
                                                       {QStringLiteral("駅前"), QStringLiteral("ほか")}});
    EXPECT_EQ(doc.stops[0].reading, QStringLiteral("エキマエ"));
    EXPECT_EQ(doc.stops[2].reading, QStringLiteral("エキマエ"));
    EXPECT_TRUE(doc.stops[1].reading.isEmpty());
    EXPECT_EQ(doc.lastUsedColumn(), 42);
    EXPECT_EQ(RouteDocument().lastUsedColumn(), 0);

    const std::vector<FareRow> back = doc.fareRows();
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[1].Name, QStringLiteral("本町"));
    EXPECT_EQ(back[1].TicketNumber, 2);
    EXPECT_EQ(back[1].Data, rows[1].Data);

    doc.stops[2].reading = QStringLiteral("ベツ"); // a second reading of the same name is not written
    auto readings = doc.readings();
    ASSERT_EQ(readings.size(), 1u);
    EXPECT_EQ(readings[0], std::make_pair(QStringLiteral("駅前"), QStringLiteral("エキマエ")));
    // A reading the readings file would drop is passed over: the next one of the name counts.
    doc.stops[0].reading = QStringLiteral("ekimae");
    doc.stops[1].reading = QStringLiteral(" ほんまち ");
    readings = doc.readings();
    ASSERT_EQ(readings.size(), 2u);
    // The surrounding spaces are gone from the written reading. 本町 now comes first because the
    // pairs follow the row of the reading that counts: row 1, then row 2.
    EXPECT_EQ(readings[0], std::make_pair(QStringLiteral("本町"), QStringLiteral("ほんまち")));
    EXPECT_EQ(readings[1], std::make_pair(QStringLiteral("駅前"), QStringLiteral("ベツ")));
}

TEST(RouteDocument, ColumnOrderLeftToRight) {
    EXPECT_EQ(columnAtPosition(0), NameColumn);
    EXPECT_EQ(columnAtPosition(1), ReadingColumn);
    EXPECT_EQ(columnAtPosition(2), TicketColumn);
    EXPECT_EQ(columnAtPosition(3), 1);
    // Runs through every column from the text columns up to the last fare, so the two conversions
    // must be exact inverses. The first fare column sits at position 3, right after name, reading
    // and ticket.
    for (int c = -2; c <= 150; ++c)
        EXPECT_EQ(columnAtPosition(positionOfColumn(c)), c);
}
