// The one fare-file writer refuses what the file cannot hold, instead of
// writing a file that reads back as other records.
#include "model/Hy3Format.h"
#include "platform/core/RuntimeError.h"

#include <gtest/gtest.h>

using model::FareRow;
using model::Hy3Format;

namespace {

// Takes Hy3Format::write to the limits of the name length and the row count, and one step past
// each. withName puts the name under test in the second of two rows, so an error has to point at
// stop 2, and gives that row a fare. Files within the limits are read back with parse.
std::vector<FareRow> withName(const QString& name) {
    FareRow a, b;
    a.Name = QStringLiteral("始発");
    b.Name = name;
    b.Data[0] = 170;
    return {a, b};
}

} // namespace

TEST(Hy3FormatLimits, TheLongestNameTheLengthFieldHoldsIsWrittenAndReadBack) {
    const QString name(65535, u'x');
    const QByteArray file = Hy3Format::write(withName(name));
    const model::Hy3Contents c = Hy3Format::parse(file, 2);
    ASSERT_FALSE(c.truncated);
    ASSERT_EQ(c.records.size(), 2u);
    EXPECT_EQ(c.records[1].Name, name);
    // The fare is read back as well, which shows that the long name did not shift what belongs to
    // its record.
    EXPECT_EQ(c.records[1].Data[0], 170);
}

TEST(Hy3FormatLimits, ALongerNameIsRefusedNamingTheStop) {
    // Bytes count, not characters: 32768 kanji are 65536 bytes.
    for (const QString& name : {QString(65536, u'x'), QString(32768, u'駅')}) {
        try {
            Hy3Format::write(withName(name));
            ADD_FAILURE() << "written";
        } catch (const platform::RuntimeError& e) {
            EXPECT_EQ(e.number(), platform::err::Overflow);
            EXPECT_TRUE(e.description().contains(QStringLiteral("2 番目の停留所の名前が長すぎます")))
                << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QStringLiteral("65536 バイト")))
                << e.description().toStdString();
        }
    }
}

TEST(Hy3FormatLimits, MoreRowsThanTheCountHoldsAreRefused) {
    // One more than 32767, the most a signed 16-bit count can hold. The rows are empty, so nothing
    // but their number can be the reason.
    EXPECT_THROW(Hy3Format::write(std::vector<FareRow>(32768)), platform::RuntimeError);
}
