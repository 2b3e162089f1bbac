// A route as a spreadsheet's CSV: what is refused, with which message, and the
// round trip CSV -> fare file -> CSV.
#include "routetools/RouteCsv.h"
#include "DiagnosticsText.h"
#include "platform/core/Cp932.h"
#include "platform/core/RuntimeError.h"

#include <gtest/gtest.h>

using namespace routetools;
using model::FareRow;
using model::Hy3Format;
using tools_test::all;
using tools_test::find;

namespace {

// Gives each input the name r.csv, which the error tests expect to find in the diagnostics.
// Options left out mean no scroll check and no conversion to full width.
RouteRows read(const QByteArray& bytes, Diagnostics& diags, RouteCsvOptions options = {}) {
    return readRouteCsv(bytes, QStringLiteral("r.csv"), options, diags);
}

// There is no header row, so stop i stands on line i and has ticket i. The test of the upper limit
// takes its line number from this.
QByteArray stops(int n) {
    QByteArray b;
    for (int i = 1; i <= n; ++i)
        b += "停留所" + QByteArray::number(i) + "," + QByteArray::number(i) + ",170\n";
    return b;
}

// The values fill Data from index 0, which is data column 1. More than 150 would run past the end,
// index 149 being the last column.
FareRow row(const QString& name, int16_t ticket, std::initializer_list<int16_t> data) {
    FareRow r;
    r.Name = name;
    r.TicketNumber = ticket;
    size_t i = 0;
    for (int16_t v : data)
        r.Data[i++] = v;
    return r;
}

} // namespace

TEST(RouteCsv, ColumnsAreNameTicketAndDataWithEmptyCellsZero) {
    Diagnostics diags;
    const RouteRows r = read("# comment\n"
                             "中央駅前,1,170\n"
                             "\"本町, 一丁目\",2,170,,-1\n"
                             "北口,3\n",
                             diags);
    ASSERT_FALSE(diags.hasErrors()) << all(diags).toStdString();
    ASSERT_EQ(r.rows.size(), 3u);
    EXPECT_EQ(r.rows[1].Name, "本町, 一丁目");
    EXPECT_EQ(r.rows[1].TicketNumber, 2);
    // column() counts from 1, unlike Data. The empty cell between 170 and -1 becomes 0 and keeps
    // its place, so -1 stays in column 3.
    EXPECT_EQ(r.rows[1].column(1), 170);
    EXPECT_EQ(r.rows[1].column(2), 0);
    EXPECT_EQ(r.rows[1].column(3), -1);
    // A row that ends after its ticket number is complete; the fares it leaves out read as 0.
    EXPECT_EQ(r.rows[2].column(1), 0);
    EXPECT_EQ(r.lines, (std::vector<int>{2, 3, 4}));
}

TEST(RouteCsv, EachBadCellIsNamedByLineAndColumn) {
    // Columns are counted as in the spreadsheet, from 1: name, ticket, then data, so data column n
    // is cell n + 2. The 150 zeros of the last case fill cells 3 to 152 and the 5 lands in 153.
    // The fault is on the second row because a first row of titles could be taken as a header.
    struct Case {
        QByteArray csv;
        int line, column;
        const char* says;
    } cases[] = {
        {"a,1\nb,x\n", 2, 2, "\"x\" in column 2 (B, the ticket number) is not a number"},
        {"a,1\nb,2,1,32768\n", 2, 4,
         "\"32768\" in column 4 (D, data column 2, the fare for ticket 2) is outside"},
        {"a,1\nb,2,-32769\n", 2, 3, "is outside -32768..32767"},
        {"a,1\nb,2,1,170\n", 0, 0, ""},
        {"a,1\nb,2,\"1,170\"\n", 2, 3,
         "\"1,170\" in column 3 (C, data column 1, the fare for ticket 1) is not a number"},
        {"a,1\nb,2,１７０\n", 2, 3, "\"１７０\" in column 3"},
        {"a,1\nb,2,170.0\n", 2, 3, "\"170.0\" in column 3"},
        {"a,1\nb,2" + QByteArray(",0").repeated(150) + ",5\n", 2, 153,
         "column 153 (EW) is past data column 150"},
    };
    for (const Case& c : cases) {
        Diagnostics diags;
        read(c.csv, diags);
        if (c.line == 0) {
            EXPECT_FALSE(diags.hasErrors()) << all(diags).toStdString();
            continue;
        }
        const Diagnostic* d = find(diags, Diagnostic::Error, c.says);
        // An ASSERT, because the pointer is used right after it.
        ASSERT_NE(d, nullptr) << c.says << "\n" << all(diags).toStdString();
        EXPECT_EQ(d->file, "r.csv");
        EXPECT_EQ(d->line, c.line) << c.says;
        EXPECT_EQ(d->column, c.column) << c.says;
    }
}

TEST(RouteCsv, PaddingCellsPastColumn150AreNoData) {
    Diagnostics diags;
    // The three extra commas make empty cells 153 to 155, such as a spreadsheet adds to fill out
    // its rows. They are accepted because they are empty; a value there is an error.
    const RouteRows r = read("a,1\nb,2" + QByteArray(",0").repeated(150) + ",,,\n", diags);
    EXPECT_FALSE(diags.hasErrors()) << all(diags).toStdString();
    EXPECT_EQ(r.rows.size(), 2u);
}

TEST(RouteCsv, EveryErrorOfTheFileIsListedInOneRun) {
    Diagnostics diags;
    read("a,x\nb,2,y\nc,3,4,z\n", diags);
    // One bad cell on each line: a ticket, the first fare and the second fare. Reading goes on
    // after an error, so the user can correct them in one go.
    EXPECT_EQ(diags.count(Diagnostic::Error), 3) << all(diags).toStdString();
}

TEST(RouteCsv, StopCountsOutsideTwoTo301AreRefused) {
    struct Case {
        int stops;
        const char* says;
        int line;
    } cases[] = {{0, "0 stops: a route needs at least 2", 0},
                 {1, "1 stop: a route needs at least 2", 0},
                 {2, nullptr, 0},
                 {301, nullptr, 0},
                 {302, "stop 302: a route holds at most 301 stops (this one has 302)", 302}};
    for (const Case& c : cases) {
        Diagnostics diags;
        read(stops(c.stops), diags);
        if (!c.says) {
            EXPECT_FALSE(diags.hasErrors()) << c.stops << all(diags).toStdString();
            continue;
        }
        const Diagnostic* d = find(diags, Diagnostic::Error, c.says);
        ASSERT_NE(d, nullptr) << all(diags).toStdString();
        EXPECT_EQ(d->line, c.line);
    }
}

TEST(RouteCsv, ANameCodePage932CannotHoldIsRefusedNamingTheCharacterAndLine) {
    Diagnostics diags;
    // 𠮷 takes two UTF-16 units in a QString. The message must show the whole character and its
    // code point, U+20BB7, and not one of the halves.
    read("中央駅前,1\n𠮷野家前,2\n한국,3\n", diags);
    const Diagnostic* d = find(diags, Diagnostic::Error, "「𠮷」 (U+20BB7)");
    ASSERT_NE(d, nullptr) << all(diags).toStdString();
    EXPECT_EQ(d->line, 2);
    EXPECT_EQ(d->column, 1);
    d = find(diags, Diagnostic::Error, "「한」 (U+D55C)");
    ASSERT_NE(d, nullptr) << all(diags).toStdString();
    EXPECT_EQ(d->line, 3);
    // ①, ㈱, ～ and 髙 are code page 932 characters.
    Diagnostics fine;
    read("①㈱～髙,1\nb,2\n", fine);
    EXPECT_FALSE(fine.hasErrors()) << all(fine).toStdString();
}

TEST(RouteCsv, ACharacterStoredAsAnotherOneGetsANote) {
    Diagnostics diags;
    const RouteRows r = read("a〜b,1\nc,2\n", diags);
    EXPECT_FALSE(diags.hasErrors());
    // U+301C has a near twin in code page 932, so the name is accepted with the twin in its place.
    // A note is enough, but it is needed, as the stored name no longer equals the one typed.
    const Diagnostic* d = find(diags, Diagnostic::Note, "「〜」 (U+301C) as 「～」 (U+FF5E)");
    ASSERT_NE(d, nullptr) << all(diags).toStdString();
    EXPECT_EQ(d->line, 1);
}

TEST(RouteCsv, ANameLongerThanTheFileCanHoldIsRefused) {
    Diagnostics diags;
    // The limit is on the encoded bytes and not on characters. These ASCII letters take one byte
    // each, hence 70000; a name of two-byte characters would reach 65535 with half as many.
    read("a,1\n" + QByteArray(70000, 'x') + ",2\n", diags);
    const Diagnostic* d =
        find(diags, Diagnostic::Error, "70000 bytes long in code page 932; a fare file holds at most 65535");
    ASSERT_NE(d, nullptr) << all(diags).toStdString();
    EXPECT_EQ(d->line, 2);
}

TEST(RouteCsv, LongNamesWarnOnlyWhenAsked) {
    // The display holds 8 two-byte cells, two of them taken by 「次は」.
    const ScrollRule rule = [](qsizetype bytes, bool prefix) { return bytes / 2 >= (prefix ? 7 : 9); };
    const QByteArray csv = "城北公園・文化センター入口,1\n" // 13 cells: scrolls anyhow
                           "若葉台団地,2\n"                 // 5 cells: fits
                           "緑ヶ丘小学校前,3\n"             // 7 cells: scrolls behind 「次は」
                           "城北公園・文化センター入口,4\n";
    // No rule is set here, so length alone gives no message.
    Diagnostics quiet;
    read(csv, quiet);
    EXPECT_EQ(quiet.items().size(), 0u);

    Diagnostics diags;
    RouteCsvOptions options;
    options.scrolls = rule;
    read(csv, diags, options);
    // The long name stands there twice and is warned about twice, each time with its own line, so
    // that both rows can be found.
    ASSERT_EQ(diags.count(Diagnostic::Warning), 3) << all(diags).toStdString();
    EXPECT_FALSE(diags.hasErrors());
    EXPECT_EQ(diags.items()[0].line, 1);
    EXPECT_TRUE(diags.items()[0].message.contains("too long for the display and scrolls"));
    EXPECT_EQ(diags.items()[1].line, 3);
    EXPECT_TRUE(diags.items()[1].message.contains("scrolls when 「次は」 is shown"));
    EXPECT_EQ(diags.items()[2].line, 4);
}

TEST(RouteCsv, RoundTripThroughTheFareFileGivesBackTheSameData) {
    // Picked for what CSV can spoil: a comma, quotes, a leading # that could pass for a comment,
    // spaces at the ends, an empty name, and the lowest and highest 16-bit values.
    const std::vector<FareRow> rows = {
        row(QStringLiteral("中央駅前"), 1, {170, 0, 0}),
        row(QStringLiteral("本町, 一丁目"), 2, {170, 170}),
        row(QStringLiteral("\"市役所\"前"), 3, {190, 170, 170}),
        row(QStringLiteral("北口"), 4, {-1, -32768, 32767}),
        row(QStringLiteral("#5 のりば"), 5, {}),
        row(QStringLiteral(" 前後に空白 "), 6, {}),
        row(QString(), 7, {}),
        row(QStringLiteral("①㈱～髙ｶﾅ"), -2, {}),
    };
    std::vector<FareRow> withLastColumn = rows;
    // Index 149 is data column 150, the last one, so the CSV has to carry each row out to its full
    // width.
    withLastColumn[2].Data[149] = 2;
    for (CsvOutput out : {CsvOutput::Utf8Bom, CsvOutput::Utf8, CsvOutput::Cp932}) {
        Diagnostics diags;
        // The rows first go through a fare file, so names already limited to code page 932 are
        // what reaches the CSV. No output encoding can then lose a character.
        const QByteArray file = Hy3Format::write(withLastColumn);
        const QByteArray csv = writeRouteCsv(readHy3(file, QStringLiteral("r.hy3"), diags), out);
        const RouteRows back = read(csv, diags);
        ASSERT_FALSE(diags.hasErrors()) << all(diags).toStdString();
        ASSERT_EQ(back.rows.size(), withLastColumn.size());
        for (size_t i = 0; i < withLastColumn.size(); ++i) {
            EXPECT_EQ(back.rows[i].Name, withLastColumn[i].Name) << i;
            EXPECT_EQ(back.rows[i].TicketNumber, withLastColumn[i].TicketNumber) << i;
            EXPECT_EQ(back.rows[i].Data, withLastColumn[i].Data) << i;
        }
        // Equal bytes show that nothing was altered on the way, even in parts the field checks
        // above do not look at.
        EXPECT_EQ(Hy3Format::write(back.rows), file);
    }
}

TEST(RouteCsv, WrittenCsvNamesItsColumnsAndStopsAtTheLastUsedOne) {
    // The last data column in use decides the width for all rows: 5 is in column 3, so the second
    // row is filled up with three zeros. The 0 between 170 and 5 is written out.
    const QByteArray csv = writeRouteCsv(
        {row(QStringLiteral("a"), 1, {170, 0, 5}), row(QStringLiteral("b"), 2, {})}, CsvOutput::Utf8);
    EXPECT_EQ(csv, QByteArray("# 停留所名,整理券番号,1,2,3\r\na,1,170,0,5\r\nb,2,0,0,0\r\n"));
    // The byte order mark is there even without a single stop.
    EXPECT_TRUE(writeRouteCsv({}, CsvOutput::Utf8Bom).startsWith("\xEF\xBB\xBF"));
    // With no fare in use the header ends after the ticket number, and the text is encoded as a
    // whole, header included.
    EXPECT_EQ(writeRouteCsv({row(QStringLiteral("北口"), 1, {})}, CsvOutput::Cp932),
              platform::Cp932::encode(QStringLiteral("# 停留所名,整理券番号\r\n北口,1\r\n")));
}

TEST(RouteCsv, ReadingsWrittenOutAreReadBack) {
    const std::vector<FareRow> rows = {
        row(QStringLiteral("中央駅前"), 1, {170}),
        row(QStringLiteral("本町, 一丁目"), 2, {170, 170}),
        row(QStringLiteral("北口"), 3, {210, 190, 170}),
        row(QStringLiteral("中央駅前"), 4, {250, 210, 190, 170}),
    };
    // The readings are kept apart from the rows and matched to them by name, so one entry serves
    // both stops called 中央駅前, and a stop without an entry is allowed.
    struct Case {
        const char* what;
        std::vector<FareRow> rows;
        Readings readings;
    } cases[] = {
        {"some stops read, a name twice",
         rows,
         {{QStringLiteral("中央駅前"), QStringLiteral("ちゅうおうえきまえ")},
          {QStringLiteral("本町, 一丁目"), QStringLiteral("ほんまち、いっちょうめ")}}},
        {"fares all 0",
         {row(QStringLiteral("a"), 1, {}), row(QStringLiteral("b"), 2, {})},
         {{QStringLiteral("b"), QStringLiteral("びー")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (CsvOutput out : {CsvOutput::Utf8Bom, CsvOutput::Utf8, CsvOutput::Cp932}) {
            const QByteArray csv = writeRouteCsv(c.rows, out, c.readings);
            Diagnostics diags;
            const RouteRows back = read(csv, diags);
            ASSERT_FALSE(diags.hasErrors()) << all(diags).toStdString();
            // The reading column is known by its title, so the header has to be recognised. Taken
            // as data, that column would put the readings where the ticket numbers belong.
            EXPECT_GT(back.headerLine, 0);
            ASSERT_EQ(back.rows.size(), c.rows.size());
            // Comparing the fare files shows that the extra column has shifted neither tickets nor
            // fares.
            EXPECT_EQ(Hy3Format::write(back.rows), Hy3Format::write(c.rows));
            // Each stop's reading comes back with it (a name that is there twice, twice).
            for (const auto& [name, reading] : back.readings)
                EXPECT_NE(std::find(c.readings.begin(), c.readings.end(), std::make_pair(name, reading)),
                          c.readings.end())
                    << name.toStdString();
            // The loop above shows that no reading was invented; this one shows that none was
            // lost. Checking both ways leaves order and repeats free.
            for (const auto& r : c.readings)
                EXPECT_NE(std::find(back.readings.begin(), back.readings.end(), r), back.readings.end())
                    << r.first.toStdString();
        }
    }
    // Readings that read no stop of the route leave the text as it was.
    EXPECT_EQ(writeRouteCsv(rows, CsvOutput::Utf8, {{QStringLiteral("南口"), QStringLiteral("みなみぐち")}}),
              writeRouteCsv(rows, CsvOutput::Utf8));
}

TEST(RouteCsv, FareFilesAreReadAsTheSimulatorReadsThem) {
    const std::vector<FareRow> two = {row(QStringLiteral("a"), 1, {}), row(QStringLiteral("b"), 2, {})};
    const QByteArray good = Hy3Format::write(two);
    // The second argument of write() sets the stop count in the file regardless of the rows given,
    // so 3 with two rows makes a file that ends early. Cutting the last byte leaves the second
    // stop incomplete and one whole. Surplus bytes and a single stop are warnings, as the stops
    // themselves can still be read.
    struct Case {
        QByteArray bytes;
        Diagnostic::Kind kind;
        const char* says;
    } cases[] = {
        {QByteArray("\x01"), Diagnostic::Error, "too short for a fare file"},
        {Hy3Format::write({}, 0), Diagnostic::Error, "says it holds 0 stops"},
        {Hy3Format::write(two, 3), Diagnostic::Error, "ends early: it says 3 stops, and only 2 are complete"},
        {good.left(good.size() - 1), Diagnostic::Error, "only 1 are complete"},
        {good + "xyz", Diagnostic::Warning, "3 bytes after the last stop"},
        {Hy3Format::write({two[0]}), Diagnostic::Warning, "only loads routes of 2 to 301 stops"},
        {Hy3Format::write({}, -1), Diagnostic::Error, "says it holds -1 stops"},
    };
    for (const Case& c : cases) {
        Diagnostics diags;
        readHy3(c.bytes, QStringLiteral("r.hy3"), diags);
        EXPECT_NE(find(diags, c.kind, c.says), nullptr) << c.says << "\n" << all(diags).toStdString();
    }
}

TEST(RouteCsv, SpreadsheetColumnLetters) {
    // The letters have no zero, so 26 is Z and 27 starts again at AA. 152 is 5 × 26 + 22, the
    // letters E and V; it is the cell of data column 150.
    EXPECT_EQ(columnLetters(1), "A");
    EXPECT_EQ(columnLetters(26), "Z");
    EXPECT_EQ(columnLetters(27), "AA");
    EXPECT_EQ(columnLetters(152), "EV");
}

TEST(RouteCsv, ASpreadsheetsTitleRowIsTakenAsTheHeaderAndSaidSo) {
    struct Case {
        const char* csv;
        bool header;
        const char* says; // a note (header) or an error (no header)
    };
    // The titles 1, 2, 3 over the fares match their own column numbers and so count as titles. 170
    // over the first fare column does not, so that row is read as a stop and its ticket cell is
    // the error.
    const Case cases[] = {
        // The guide's own table, titles over its columns.
        {"停留所名,整理券番号,1,2,3\n中央駅前,1,0\n本町,2,170,0\n", true, "taken as the header"},
        {"name,ticket,fare 1,fare 2\n中央駅前,1,0\n本町,2,170,0\n", true, "taken as the header"},
        // A number where a fare goes is data: the error says how a header is written.
        {"停留所名,整理券番号,170\n中央駅前,1,0\n本町,2,170,0\n", false, "a header row starts with #"},
        // Only the first row can be a header.
        {"中央駅前,1,0\n停留所名,整理券番号,1,2\n本町,2,170,0\n", false,
         "is not a number (write whole numbers"},
    };
    for (const Case& c : cases) {
        Diagnostics diags;
        const RouteRows r = read(c.csv, diags);
        if (c.header) {
            EXPECT_FALSE(diags.hasErrors()) << c.csv << all(diags).toStdString();
            const Diagnostic* d = find(diags, Diagnostic::Note, c.says);
            ASSERT_NE(d, nullptr) << c.csv;
            EXPECT_EQ(d->line, 1);
            // The title row is not counted as a stop, and the fares below keep their columns.
            ASSERT_EQ(r.rows.size(), 2u);
            EXPECT_EQ(r.rows[1].column(1), 170);
        } else {
            EXPECT_NE(find(diags, Diagnostic::Error, c.says), nullptr) << c.csv << all(diags).toStdString();
        }
    }
}

TEST(RouteCsv, AReadingColumnIsNoDataAndItsReadingsTravelWithTheRoute) {
    Diagnostics diags;
    // The title よみ marks the second column as readings, so the ticket number is taken from the
    // third and the fares start at the fourth.
    const RouteRows r = read("停留所名,よみ,整理券番号,1,2\n"
                             "白鳥台4丁目,しらとりだいよんちょうめ,1,0\n"
                             "市役所前,,2,\" 250 \",0\n"
                             "本町,ほんちょう,0,300,250\n",
                             diags);
    ASSERT_FALSE(diags.hasErrors()) << all(diags).toStdString();
    ASSERT_EQ(r.rows.size(), 3u);
    EXPECT_EQ(r.rows[0].TicketNumber, 1);
    // Spaces around a number count for nothing, quoted or not.
    EXPECT_EQ(r.rows[1].column(1), 250);
    EXPECT_EQ(r.rows[2].column(2), 250);
    // 市役所前 has an empty reading cell and gets no entry, rather than an empty reading. The entries
    // stand in the order of the rows.
    const Readings want{{QStringLiteral("白鳥台4丁目"), QStringLiteral("しらとりだいよんちょうめ")},
                        {QStringLiteral("本町"), QStringLiteral("ほんちょう")}};
    EXPECT_EQ(r.readings, want);
    EXPECT_EQ(
        readingsCsv(r.readings),
        QByteArray("\xEF\xBB\xBF# 表記,よみ\r\n白鳥台4丁目,しらとりだいよんちょうめ\r\n本町,ほんちょう\r\n"));
    // The readings file lies beside the fare file and takes its name with yomi.csv in place of the
    // extension.
    EXPECT_EQ(readingsPath(QStringLiteral("routes/12.hy3")), QStringLiteral("routes/12yomi.csv"));
}

TEST(RouteCsv, MixedWidthNamesAreWarnedWithTheirStopAndFullWidthConverts) {
    // Two of the names are mixed by a digit or a comma, one is half-width throughout, and the last
    // has half-width kana before a kanji.
    const QByteArray csv = "白鳥台4丁目,1,0\n\"市役所前,本庁舎\",2,170\nABC,0,200\nｶﾞｰﾃﾞﾝ前,0,0\n";
    Diagnostics diags;
    read(csv, diags);
    EXPECT_FALSE(diags.hasErrors());
    // A mix is a warning and not an error, since such a name can be stored as it is.
    const Diagnostic* d = find(diags, Diagnostic::Warning, "\"白鳥台4丁目\" mixes half-width and full-width");
    ASSERT_NE(d, nullptr) << all(diags).toStdString();
    EXPECT_EQ(d->line, 1);
    EXPECT_NE(find(diags, Diagnostic::Warning, "\"市役所前,本庁舎\" mixes"), nullptr);
    // All half-width is no mix.
    EXPECT_EQ(find(diags, Diagnostic::Warning, "\"ABC\""), nullptr);

    Diagnostics converted;
    RouteCsvOptions o;
    o.fullWidth = true;
    const RouteRows r = read(csv, converted, o);
    // The names are judged after the conversion, so the ones that were mixed give no warning any
    // more.
    EXPECT_EQ(converted.count(Diagnostic::Warning), 0) << all(converted).toStdString();
    EXPECT_EQ(r.rows[0].Name, QStringLiteral("白鳥台４丁目"));
    EXPECT_EQ(r.rows[1].Name, QStringLiteral("市役所前，本庁舎"));
    EXPECT_EQ(r.rows[2].Name, QStringLiteral("ＡＢＣ"));
    // A half-width kana and its sound mark are two characters and become one: ｶ and ﾞ give ガ. The
    // six characters before 前 shrink to four, so converting one by one would not do.
    EXPECT_EQ(r.rows[3].Name, QStringLiteral("ガーデン前"));
}

TEST(RouteCsv, ANameWithALineBreakIsRefusedWithItsLine) {
    Diagnostics diags;
    read("中央駅前,1,0\n\"北\r\n口\",2,170\n", diags);
    const Diagnostic* d = find(diags, Diagnostic::Error, "holds a line break");
    ASSERT_NE(d, nullptr) << all(diags).toStdString();
    EXPECT_EQ(d->line, 2);
}
