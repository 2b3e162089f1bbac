// Reading CSV as spreadsheets write it: quoting, line numbers for messages,
// comments and padding, and the three encodings a route file can come in.
#include "routetools/Csv.h"
#include "platform/core/Cp932.h"

#include <gtest/gtest.h>

using namespace routetools;

namespace {

// Gathers the records in file order. Comments stay off unless the options turn them on, and a
// DataError passes straight through to the caller, which is what failure() relies on.
std::vector<CsvRecord> parse(const QByteArray& bytes, CsvOptions options = {}) {
    std::vector<CsvRecord> out;
    readCsv(bytes, QStringLiteral("t.csv"), options, [&](const CsvRecord& r) { out.push_back(r); });
    return out;
}

// Drops the line numbers so that a record can be compared with a plain list in one go.
QStringList texts(const CsvRecord& r) {
    QStringList t;
    for (const CsvField& f : r.fields)
        t << f.text;
    return t;
}

// Hands back the diagnostic of the DataError that the bytes must cause. If nothing is thrown, the
// test is marked as failed and an empty diagnostic is returned, so the caller's own checks still
// run and may fail as well.
Diagnostic failure(const QByteArray& bytes, CsvOptions options = {}) {
    try {
        parse(bytes, options);
    } catch (const DataError& e) {
        return e.diagnostic();
    }
    ADD_FAILURE() << "no failure for " << bytes.toStdString();
    return {};
}

} // namespace

TEST(Csv, QuotedFieldsHoldCommasQuotesAndLineBreaks) {
    const auto rows = parse("\"中央駅前\",1,170\r\n"
                            "\"本町, 一丁目\",2,170\r\n"
                            "\"市役所\"\"前\"\"\",3\r\n"
                            "\"北\r\n口\",4\r\n");
    // Five line ends but four records: the one between 北 and 口 is inside quotes. It comes back as
    // the same two characters, CR and LF, and a doubled quote comes back as one.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(texts(rows[0]), (QStringList{"中央駅前", "1", "170"}));
    EXPECT_EQ(texts(rows[1]), (QStringList{"本町, 一丁目", "2", "170"}));
    EXPECT_EQ(texts(rows[2]), (QStringList{"市役所\"前\"", "3"}));
    EXPECT_EQ(texts(rows[3]), (QStringList{"北\r\n口", "4"}));
}

TEST(Csv, EveryFieldKnowsTheLineItStartsOn) {
    // A line break inside a quoted field moves everything after it down a line;
    // empty lines and comments still count.
    const auto rows = parse("a,1\n"
                            "\n"
                            "# note\n"
                            "\"b\nb\",2\n"
                            "c,\"x\ny\",3\n"
                            "d\n",
                            CsvOptions{Encoding::Auto, true});
    // By line: "a" is on 1, the empty line is 2, the comment 3, the quoted b runs over 4 and 5, so
    // its neighbour "2" starts on 5. The quoted x and y cover 6 and 7, which puts "3" on 7 and "d"
    // on 8.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].line, 1);
    EXPECT_EQ(rows[1].line, 4);
    EXPECT_EQ(rows[1].fields[1].line, 5);
    EXPECT_EQ(rows[2].line, 6);
    EXPECT_EQ(rows[2].fields[1].line, 6);
    EXPECT_EQ(rows[2].fields[2].line, 7);
    EXPECT_EQ(rows[3].line, 8);
}

TEST(Csv, CommentsEmptyLinesAndPaddingRowsAreSkipped) {
    const auto rows = parse("# name,ticket\n"
                            "a,1\n"
                            ",,,\n"
                            "   \n"
                            "\"#b\",2\n"
                            "# c,3\n",
                            CsvOptions{Encoding::Auto, true});
    // Of the six lines, the two unquoted '#' lines, the row of bare commas and the row of blanks
    // give no record.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at(0), "a");
    // A quoted '#' is a name, not a comment.
    EXPECT_EQ(rows[1].at(0), "#b");
    // Without comments the '#' lines are records.
    EXPECT_EQ(parse("# a\nb\n").size(), 2u);
}

TEST(Csv, SpacesAroundUnquotedFieldsDoNotCountAndQuotedOnesKeepThem) {
    const auto rows = parse("  a b  , 1 ,\"  c  \"\n");
    ASSERT_EQ(rows.size(), 1u);
    // The blank inside "a b" stays; only those at the ends of an unquoted field go.
    EXPECT_EQ(texts(rows[0]), (QStringList{"a b", "1", "  c  "}));
}

TEST(Csv, LastLineWithoutLineEndAndOldMacLineEnds) {
    EXPECT_EQ(texts(parse("a,1\nb,2").back()), (QStringList{"b", "2"}));
    const auto mac = parse("a,1\rb,2\rc,3\r");
    ASSERT_EQ(mac.size(), 3u);
    EXPECT_EQ(mac[2].line, 3);
}

TEST(Csv, EncodingsAreDetectedOrForced) {
    // The ① is in CP932 but not in the basic JIS X 0208 set, so a stricter Shift_JIS table would
    // fail on this name.
    const QString name = QStringLiteral("若葉台①");
    const QByteArray utf8 = name.toUtf8() + ",1\n";
    const QByteArray bom = "\xEF\xBB\xBF" + utf8;
    const QByteArray cp932 = platform::Cp932::encode(name) + ",1\n";
    struct Case {
        QByteArray bytes;
        Encoding forced, expected;
    } cases[] = {
        {utf8, Encoding::Auto, Encoding::Utf8},   {bom, Encoding::Auto, Encoding::Utf8},
        {cp932, Encoding::Auto, Encoding::Cp932}, {cp932, Encoding::Cp932, Encoding::Cp932},
        {utf8, Encoding::Utf8, Encoding::Utf8},   {bom, Encoding::Utf8, Encoding::Utf8},
    };
    for (const Case& c : cases) {
        std::vector<CsvRecord> rows;
        // The return value is the encoding really used, which for Auto is the result of the
        // detection.
        const Encoding used = readCsv(c.bytes, QStringLiteral("t.csv"), CsvOptions{c.forced, false},
                                      [&](const CsvRecord& r) { rows.push_back(r); });
        EXPECT_EQ(used, c.expected);
        ASSERT_EQ(rows.size(), 1u);
        // This also shows that the byte-order mark is gone, since it would otherwise be the first
        // character of the name.
        EXPECT_EQ(rows[0].at(0), name) << c.bytes.toHex().toStdString();
    }
}

TEST(Csv, BytesThatAreNotTextInTheEncodingNameLineAndColumn) {
    const QByteArray cp932 = "a,1\nb," + platform::Cp932::encode(QStringLiteral("中央")) + "\n";
    Diagnostic d = failure(cp932, CsvOptions{Encoding::Utf8, false});
    EXPECT_EQ(d.line, 2);
    EXPECT_EQ(d.column, 2);
    EXPECT_TRUE(d.message.contains("not UTF-8")) << d.message.toStdString();
    EXPECT_TRUE(d.message.contains("--encoding cp932")) << d.message.toStdString();

    // 0x81 0x20 is a lead byte without its trail byte.
    d = failure("a,1\nb,c\n\"x\x81 \",2\n", CsvOptions{Encoding::Cp932, false});
    EXPECT_EQ(d.line, 3);
    EXPECT_EQ(d.column, 1);
    EXPECT_TRUE(d.message.contains("0x81")) << d.message.toStdString();

    // The mark is a literal of its own because a hex escape takes in every hex digit that follows;
    // joined to the text, "\xBF" would swallow the "a".
    d = failure("\xEF\xBB\xBF"
                "a,1\n",
                CsvOptions{Encoding::Cp932, false});
    EXPECT_TRUE(d.message.contains("byte-order mark")) << d.message.toStdString();
}

TEST(Csv, QuotingThatIsNotCsvIsRefusedWithItsPlace) {
    struct Case {
        QByteArray bytes;
        int line, column;
        const char* says;
    } cases[] = {
        {"a,1\nb\"c,2\n", 2, 1, "double quote inside a field"},
        {"a,1\nb,\"c\"d,2\n", 2, 2, "after the closing double quote"},
        {"a,1\nb,\"c,2\nd,3\n", 2, 2, "never ends"},
    };
    for (const Case& c : cases) {
        const Diagnostic d = failure(c.bytes);
        // The name is the one parse() passes to readCsv.
        EXPECT_EQ(d.file, "t.csv");
        EXPECT_EQ(d.line, c.line) << c.bytes.toStdString();
        EXPECT_EQ(d.column, c.column) << c.bytes.toStdString();
        EXPECT_TRUE(d.message.contains(QLatin1String(c.says))) << d.message.toStdString();
    }
}

TEST(Csv, AFailureInTheRecordHandlerComesOutAfterTheParser) {
    // The catch block alone would prove nothing if readCsv swallowed the exception, so the flag
    // records that it really arrived.
    bool thrown = false;
    try {
        readCsv("a\nb\nc\n", QStringLiteral("t.csv"), {}, [](const CsvRecord& r) {
            if (r.at(0) == "b") throw DataError(QStringLiteral("t.csv"), r.line, 1, QStringLiteral("bad b"));
        });
    } catch (const DataError& e) {
        thrown = true;
        // The handler put r.line into the error, and "b" is the second line.
        EXPECT_EQ(e.diagnostic().line, 2);
    }
    EXPECT_TRUE(thrown);
}

TEST(Csv, WrittenLinesReadBackToTheSameFields) {
    // Several of these would change if written bare: the comma would split its field, the quotes
    // would be refused, and the blank or tab at an end would be trimmed.
    const QStringList fields{"plain", "with, comma", "with \"quotes\"", "line\r\nbreak", " lead", "trail\t",
                             "",      "#hash",       "全角　スペース"};
    // csvLine returns the line without its line end, so that is added before parsing.
    const QString line = csvLine(fields, true);
    // Comments are turned on for the reading, the stricter setting for a field that begins with
    // '#'.
    const auto rows = parse(line.toUtf8() + "\r\n", CsvOptions{Encoding::Auto, true});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(texts(rows[0]), fields);
    // Plain fields get no quotes when the second argument is left out.
    EXPECT_EQ(csvLine({"a", "b"}), "a,b");
}
