#include "model/AnnouncementFile.h"
#include "platform/core/Cp932.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace model;
using platform::Cp932;

namespace {
QByteArray cp932(const char* utf8) {
    return Cp932::encode(QString::fromUtf8(utf8));
}
} // namespace

TEST(AnnouncementFile, OneRecordALineWithQuotedTextAndFlags) {
    const QByteArray file = cp932("次は、本町です,1,2\r\n"
                                  "\"ご乗車ありがとうございます, 次は「中央駅」\",0,0\r\n"
                                  "  運賃は後払いです  , 0 , 3\r\n"
                                  "\"表示\"\"です\"\"\",1,4"); // no line end on the last line
    const AnnouncementParse p = parseAnnouncements(file);
    EXPECT_EQ(p.failedAt, 0);
    ASSERT_EQ(p.records.size(), 4u);
    EXPECT_EQ(p.records[0].Text, QStringLiteral("次は、本町です"));
    EXPECT_EQ(p.records[0].StepFlag, 1);
    EXPECT_EQ(p.records[0].SoundFlag, 2);
    EXPECT_EQ(p.records[1].Text, QStringLiteral("ご乗車ありがとうございます, 次は「中央駅」"));
    EXPECT_EQ(p.records[2].Text, QStringLiteral("運賃は後払いです"));
    EXPECT_EQ(p.records[2].SoundFlag, 3);
    EXPECT_EQ(p.records[3].Text, QStringLiteral("表示\"です\"")); // 示 ends in 0x5C, a quote follows
    EXPECT_EQ(p.records[3].SoundFlag, 4);
}

TEST(AnnouncementFile, CountsLinesAndStopsAtTheFirstBadRecord) {
    EXPECT_TRUE(parseAnnouncements(QByteArray()).records.empty());
    EXPECT_EQ(parseAnnouncements("a,1,1\n").records.size(), 1u);         // a final line end adds no line
    EXPECT_EQ(parseAnnouncements("a,1,1\r\n\r\nb,0,0\r\n").failedAt, 2); // an empty line has too few fields
    struct Case {
        const char* line2;
        int failedAt;
    } cases[] = {{"b,x,1", 2},      {"b,1", 2},  {"b,1,40000", 2},
                 {"b,1,-32768", 0}, {"b,,1", 2}, {"b,1,2,extra", 0}};
    for (const Case& c : cases) {
        const AnnouncementParse p = parseAnnouncements(QByteArray("a,1,1\r\n") + c.line2 + "\r\nc,0,0\r\n");
        EXPECT_EQ(p.failedAt, c.failedAt) << c.line2;
        ASSERT_EQ(p.records.size(), 3u) << c.line2;
        EXPECT_EQ(p.records[0].Text, QStringLiteral("a")); // what was read before stays
        if (c.failedAt) {
            EXPECT_EQ(p.records[2].Text, QString()) << c.line2; // the rest stays empty
        }
    }
}

TEST(AnnouncementFile, SampleRouteAnnouncesEveryStopOnce) {
    QFile f(QStringLiteral(FIXTURES_DIR "/../../samples/announcements/1tp.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const AnnouncementParse p = parseAnnouncements(f.readAll());
    EXPECT_EQ(p.failedAt, 0);
    int steps = 0;
    bool flags[5] = {};
    for (const AnnouncementRecord& r : p.records) {
        steps += r.StepFlag == 1;
        if (r.SoundFlag >= 0 && r.SoundFlag <= 4) flags[r.SoundFlag] = true;
    }
    EXPECT_EQ(steps, 17); // one step to each of the 17 stops after the first
    for (int k = 0; k <= 4; ++k)
        EXPECT_TRUE(flags[k]) << k; // every chime branch
}
