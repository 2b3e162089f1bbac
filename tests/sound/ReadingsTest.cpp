// What the voice is given to say: numbers, widths, counters, our reading table
// and the dictionary's pronunciation with our rules over it.
#include "sound/engine/Readings.h"
#include "SpeechEngineSuite.h"
#include "sound/engine/SpeechEngine.h"

#include <gtest/gtest.h>

using sound::SpeechEngine;

namespace {

// Both texts are zero-terminated UTF-16 literals, which is how fromUtf16 finds their end when
// given no length.
struct Pair {
    const char16_t* text;
    const char16_t* expected;
};

// Runs f over each pair and goes on after a mismatch; the trace names the input that failed.
void expectAll(const std::vector<Pair>& cases, const std::function<QString(const QString&)>& f) {
    for (const Pair& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(f(text), QString::fromUtf16(c.expected));
    }
}

} // namespace

// Covers the sound changes inside a number and where the one is spoken: 1000 is セン alone, but
// 10000 is イチマン and 10000000 is イッセンマン. 12345 is built up as イチマン, ニセン, サンビャク, ヨンジュウ, ゴ. Leading
// zeros drop out, so 007 is ナナ, while a number of 17 digits is read digit by digit.
TEST(Readings, WholeNumbersAreReadAsJapaneseNumbers) {
    expectAll(
        {
            {u"0", u"ゼロ"},
            {u"1", u"イチ"},
            {u"10", u"ジュウ"},
            {u"11", u"ジュウイチ"},
            {u"24", u"ニジュウヨン"},
            {u"100", u"ヒャク"},
            {u"210", u"ニヒャクジュウ"},
            {u"300", u"サンビャク"},
            {u"600", u"ロッピャク"},
            {u"800", u"ハッピャク"},
            {u"1000", u"セン"},
            {u"3000", u"サンゼン"},
            {u"8000", u"ハッセン"},
            {u"1200", u"センニヒャク"},
            {u"10000", u"イチマン"},
            {u"12345", u"イチマンニセンサンビャクヨンジュウゴ"},
            {u"10000000", u"イッセンマン"},
            {u"100000000", u"イチオク"},
            {u"100010000", u"イチオクイチマン"},
            {u"1000000000000", u"イッチョウ"},
            {u"007", u"ナナ"},
            {u"12345678901234567", u"イチニサンヨンゴロクナナハチキュウゼロイチニサンヨンゴロクナナ"},
        },
        sound::integerReading);
}

// A half-width kana and its separate voicing mark join into one character, ｶﾞ to ガ, and the wide
// space becomes a plain one. The small ヶ in a place name must stay as it is.
TEST(Readings, FullWidthLettersAndDigitsAndHalfWidthKanaAreFolded) {
    expectAll(
        {
            {u"ＡＢＣ１２３！？", u"ABC123!?"},
            {u"整理券　１０", u"整理券 10"},
            {u"ｶﾞｯｺｳﾏｴ", u"ガッコウマエ"},
            {u"緑ヶ丘", u"緑ヶ丘"},
        },
        sound::foldWidth);
}

// The counter can change the number (4円 is ヨエン, 4月 is シガツ), itself (3階 is サンガイ) or both (1分 is
// イップン). The longer counter has to win, so that 2時間 ends in ジカン. Unlike integerReading, a leading
// zero here means digit by digit, as in 0120. Capitals such as JR are spelled out, but Bus is left
// alone.
TEST(Readings, NumbersTakeTheSoundChangesOfTheirCounters) {
    expectAll(
        {
            {u"210円", u"ニヒャクジュウエン"},
            {u"4円", u"ヨエン"},
            {u"1,200円", u"センニヒャクエン"},
            {u"3万円", u"サンマンエン"},
            {u"1分", u"イップン"},
            {u"3分", u"サンプン"},
            {u"5分", u"ゴフン"},
            {u"10分", u"ジュップン"},
            {u"5分間", u"ゴフンカン"},
            {u"4時", u"ヨジ"},
            {u"7時", u"シチジ"},
            {u"9時", u"クジ"},
            {u"14時30分", u"ジュウヨジサンジュップン"},
            {u"2時間", u"ニジカン"},
            {u"1本", u"イッポン"},
            {u"3本", u"サンボン"},
            {u"3階", u"サンガイ"},
            {u"1人", u"ヒトリ"},
            {u"2人", u"フタリ"},
            {u"4人", u"ヨニン"},
            {u"4月", u"シガツ"},
            {u"1.5", u"イッテンゴ"},
            {u"0.5", u"レイテンゴ"},
            {u"0120", u"ゼロイチニゼロ"},
            {u"JR", u"ジェーアール"},
            {u"Bus", u"Bus"},
            {u"10番", u"ジュウバン"},
        },
        [](const QString& t) { return sound::pretranslate(t); });
}

// The tests call engine from lambdas that capture nothing, so it has to be a static member, shared
// by the whole suite.
class SpeechReadings : public testing_support::ReadingEngineSuite<SpeechReadings> {};

// The particle は must come out as ワ, 方 as カタ and 行き after a place as ユキ.
TEST_F(SpeechReadings, PhrasesTheDictionaryGetsWrong) {
    expectAll(
        {
            {u"お降りの方は", u"オオリノカタワ"},
            {u"緑ヶ丘行きです", u"ミドリガオカユキデス"},
            {u"運賃は後払いです", u"ウンチンワアトバライデス"},
            {u"１０番乗り場", u"ジュウバンノリバ"},
            {u"210円", u"ニヒャクジュウエン"},
            {u"お持ちの方", u"オモチノカタ"},
        },
        [](const QString& t) { return engine->reading(t); });
}

// The same character needs its context: 方 is カタ for people but ホー for a direction, and 行 is ユキ
// after a destination but イキ in 行きます. Commas and full stops are kept in the reading.
TEST_F(SpeechReadings, TypicalAnnouncements) {
    expectAll(
        {
            {u"次は、緑ヶ丘です。", u"ツギワ、ミドリガオカデス。"},
            {u"整理券番号３", u"セイリケンバンゴーサン"},
            {u"整理券番号３の方、運賃は２１０円です。",
             u"セイリケンバンゴーサンノカタ、ウンチンワニヒャクジュウエンデス。"},
            {u"お降りになる方は、ボタンを押してください。", u"オオリニナルカタワ、ボタンヲオシテクダサイ。"},
            {u"お乗りの方は", u"オノリノカタワ"},
            {u"降りる方は", u"オリルカタワ"},
            {u"このバスは、市民病院経由、緑ヶ丘行きです。",
             u"コノバスワ、シミンビョーインケイユ、ミドリガオカユキデス。"},
            {u"北口行", u"キタグチユキ"},
            {u"病院方面行き", u"ビョーインホウメンユキ"},
            {u"前の方へお詰めください", u"マエノホーエオツメクダサイ"},
            {u"東京へ行きます", u"トーキョーエイキマス"},
            {u"バスが止まってから席をお立ちください。", u"バスガトマッテカラセキヲオタチクダサイ。"},
            {u"ＪＲ駅前、１４時３０分発", u"ジェーアールエキマエ、ジュウヨジサンジュップンハツ"},
            {u"次、止まります。", u"ツギ、トマリマス。"},
        },
        [](const QString& t) { return engine->reading(t); });
}

TEST_F(SpeechReadings, WhatCannotBeSaidIsLeftOut) {
    EXPECT_EQ(engine->reading(QString()), QString());
    // Signs are not read aloud; line breaks become pauses.
    EXPECT_EQ(engine->reading(QStringLiteral("★「次は」★")), QStringLiteral("ツギワ"));
    // The carriage return and line feed together give one pause, not two.
    EXPECT_EQ(engine->reading(QStringLiteral("次は\r\n終点です")), QStringLiteral("ツギワ、シューテンデス"));
}
