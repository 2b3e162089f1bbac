// Announcements as route buses say them (next stop, terminal, fares, tickets,
// doors, safety, transfers, IC cards, late night, wheelchairs, route changes),
// each with the reading a Japanese rider expects to hear, and the classes of
// rules behind them: counters with their sound changes, numbers in kanji,
// days, ranges, decimals with units, telephone numbers, times, Latin words,
// and the route's and the user's own readings.
#include "SpeechEngineSuite.h"
#include "sound/engine/Readings.h"
#include "sound/engine/SpeechEngine.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

using sound::SpeechEngine;

namespace {

// Every test begins with an empty list of given readings, because SetUp clears it after the base
// class has set up the engine. The expected texts therefore rest on the engine's own rules,
// whatever a test that ran earlier had set.
class AnnouncementReadings : public testing_support::ReadingEngineSuite<AnnouncementReadings> {
  protected:
    void SetUp() override {
        ReadingEngineSuite::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so control still
        // comes back here. Without this check the next line would use an engine that may not have
        // been set up.
        if (HasFatalFailure()) return;
        engine->setReadings({});
    }
};

struct Case {
    const char16_t* text;
    const char16_t* expected;
};

// One failing case does not hide the others, since EXPECT_EQ lets the loop go on. All cases fail
// on the same source line, so the trace carries the input text to tell them apart. fromUtf16
// without a length reads up to the terminating zero, which every u"" literal has.
void expectReadings(SpeechEngine& e, std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(e.reading(text), QString::fromUtf16(c.expected));
    }
}

} // namespace

// Each table row is a text, a tab and its expected reading. Mismatches are gathered and reported
// together at the end, so one run shows every sentence that a rule change has affected.
TEST_F(AnnouncementReadings, EverySentenceOfTheTableReadsAsABusSaysIt) {
    // FIXTURES_DIR has to be defined as a string literal, because it is joined to the file name at
    // compile time.
    QFile f(QStringLiteral(FIXTURES_DIR "/announcement-readings.tsv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    int sentences = 0;
    QStringList wrong;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        // A newline at the end of the file leaves an empty last piece after the split, which is
        // skipped here along with lines starting with #. Lines must end in a bare newline: a
        // carriage return would stay in the second column and make the row mismatch.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const QStringList cols = line.split(QLatin1Char('\t'));
        // The check must stop the test before cols[1] is read: a row without a tab gives one
        // column, and a stray trailing tab gives three.
        ASSERT_EQ(cols.size(), 2) << line.toStdString();
        ++sentences;
        const QString got = engine->reading(cols[0]);
        if (got != cols[1])
            wrong << QStringLiteral("%1\n    expected %2\n    got      %3").arg(cols[0], cols[1], got);
    }
    // An empty or truncated table would leave the list of wrong readings empty and pass, so a
    // minimum number of sentences is required too.
    EXPECT_GE(sentences, 150);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " of " << sentences << " read wrong:\n"
                                 << wrong.join(QLatin1Char('\n')).toStdString();
}

// The number and the counter can both change: 6分 turns ロク into ロッ and フン into プン. In a compound
// number only the last part changes, so 二十一丁目 is ニジュウ plus イッチョーメ. Some pairs keep the plain
// number (1番線 is イチバンセン) and others take native words (2人 is フタリ, 1駅 is ヒトエキ).
TEST_F(AnnouncementReadings, CountersTakeTheirSoundChangesAfterDigitsAndKanji) {
    expectReadings(*engine, {
                                {u"1丁目", u"イッチョーメ"},
                                {u"一丁目", u"イッチョーメ"},
                                {u"6丁目", u"ロクチョーメ"},
                                {u"8丁目", u"ハッチョーメ"},
                                {u"十丁目", u"ジュッチョーメ"},
                                {u"二十一丁目", u"ニジュウイッチョーメ"},
                                {u"1回", u"イッカイ"},
                                {u"6回", u"ロッカイ"},
                                {u"1区", u"イック"},
                                {u"4条", u"ヨジョー"},
                                {u"1番線", u"イチバンセン"},
                                {u"三番のりば", u"サンバンノリバ"},
                                {u"7号車", u"ナナゴーシャ"},
                                {u"12系統", u"ジュウニケートー"},
                                {u"4人", u"ヨニン"},
                                {u"2人", u"フタリ"},
                                {u"4名", u"ヨンメイ"},
                                {u"3枚", u"サンマイ"},
                                {u"5停目", u"ゴテイメ"},
                                {u"10番目", u"ジュウバンメ"},
                                {u"1駅", u"ヒトエキ"},
                                {u"6歳", u"ロクサイ"},
                                {u"10歳", u"ジュッサイ"},
                                {u"6分", u"ロップン"},
                                {u"9時", u"クジ"},
                                {u"2つ目の停留所", u"フタツメノテイリュージョ"},
                                {u"3つ", u"ミッツ"},
                                {u"1週間", u"イッシューカン"},
                                {u"6か月", u"ロッカゲツ"},
                                {u"1ヶ所", u"イッカショ"},
                            });
}

// The same characters read differently by context: 1日 is イチニチ before a ticket name but ツイタチ after
// 4月. A hyphen is カラ in 2-3分, where a counter follows, and ノ in 2-1 and between telephone digit
// groups. In times 05 loses its zero and 00 minutes are not said.
TEST_F(AnnouncementReadings, DaysRangesDecimalsUnitsTimesAndTelephoneNumbers) {
    expectReadings(*engine, {
                                {u"１日乗車券", u"イチニチジョーシャケン"},
                                {u"一日乗車券", u"イチニチジョーシャケン"},
                                {u"1日フリー乗車券", u"イチニチフリージョーシャケン"},
                                {u"4月1日", u"シガツツイタチ"},
                                {u"20日", u"ハツカ"},
                                {u"17日", u"ジュウシチニチ"},
                                {u"3~5分", u"サンカラゴフン"},
                                {u"３〜５分", u"サンカラゴフン"},
                                {u"2-3分", u"ニカラサンプン"},
                                {u"2-1", u"ニノイチ"},
                                {u"1.5km", u"イッテンゴキロ"},
                                {u"500m", u"ゴヒャクメートル"},
                                {u"10:05", u"ジュウジゴフン"},
                                {u"8:00", u"ハチジ"},
                                {u"03-1234-5678", u"ゼロサンノイチニサンヨンノゴロクナナハチ"},
                            });
}

// Card names are said as words, in either letter case for Suica, while JR, NHK and the IC of ICカード
// are spelled letter by letter.
TEST_F(AnnouncementReadings, LatinWordsOfBusesAreSaidInJapanese) {
    expectReadings(*engine, {
                                {u"Suica", u"スイカ"},
                                {u"SUICA", u"スイカ"},
                                {u"PASMO", u"パスモ"},
                                {u"ICOCA", u"イコカ"},
                                {u"ICカード", u"アイシーカード"},
                                {u"JR", u"ジェーアール"},
                                {u"NHK", u"エヌエイチケー"},
                                {u"LED", u"エルイーディー"},
                                {u"No.3", u"ナンバーサン"},
                            });
}

TEST_F(AnnouncementReadings, NamePartsReadRightAfterAnyName) {
    expectReadings(*engine, {
                                {u"桜橋", u"サクラバシ"},
                                {u"西中学校", u"ニシチューガッコー"},
                                {u"北の森温泉郷", u"キタノモリオンセンキョー"},
                                {u"中央通り", u"チューオードーリ"},
                                {u"公園入口", u"コーエンイリグチ"},
                            });
}

// Given readings apply inside a longer sentence, and the text around them still follows the
// engine's rules, as ユキ in 御幸行き shows. Hiragana comes out as katakana, but long vowels stay as
// given: ヒトチョウメ, not チョーメ. The full-width key １丁目 also matches a half-width 1丁目.
TEST_F(AnnouncementReadings, TheRoutesAndTheUsersReadingsComeFirstLongestFirst) {
    // The route's readings come before the user's: for one text the first given wins.
    engine->setReadings({
        {QStringLiteral("桜橋"), QStringLiteral("さくらはし")},
        {QStringLiteral("桜橋"), QStringLiteral("オウキョウ")},
        {QStringLiteral("桜橋北"), QStringLiteral("サクラバシキタ")},
        {QStringLiteral("１丁目"), QStringLiteral("ひとちょうめ")},
        {QStringLiteral("御幸"), QStringLiteral("ゴコー")},
    });
    // Length outranks list order: 桜橋北 is given after both 桜橋 entries and still wins where it fits.
    expectReadings(*engine, {
                                {u"次は桜橋です", u"ツギワサクラハシデス"},
                                {u"次は桜橋北です", u"ツギワサクラバシキタデス"},
                                {u"1丁目", u"ヒトチョウメ"},
                                {u"御幸行き", u"ゴコーユキ"},
                            });
    // Setting a list replaces the earlier one, so the empty list must bring back the engine's own
    // サクラバシ.
    engine->setReadings({});
    expectReadings(*engine, {{u"桜橋", u"サクラバシ"}});
}
