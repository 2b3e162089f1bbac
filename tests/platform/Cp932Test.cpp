/*
 * Pins down how text becomes code page 932 bytes and back, and how text is measured and cut by
 * those byte counts. Conversion is checked on single strings, then over a table of awkward byte
 * runs, then as a round trip from bytes to text to bytes. The last two tests rest on the same
 * widths: one byte for ASCII and half-width katakana, two for a kanji.
 */
#include "platform/core/Cp932.h"
#include "platform/ResLib.h"

#include <gtest/gtest.h>

using platform::Cp932;

TEST(Cp932, EncodesCharactersPlainShiftJisLacks) {
    // ① ㈱ ～ 髙 are in code page 932 but not in JIS X 0208 Shift_JIS.
    EXPECT_EQ(Cp932::encode(QStringLiteral("①")), QByteArray("\x87\x40"));
    EXPECT_EQ(Cp932::encode(QStringLiteral("㈱")), QByteArray("\x87\x8A"));
    EXPECT_EQ(Cp932::encode(QStringLiteral("～")), QByteArray("\x81\x60"));
    EXPECT_EQ(Cp932::encode(QStringLiteral("髙")), QByteArray("\xFB\xFC"));
    EXPECT_EQ(Cp932::decode(QByteArray("\x8E\x9F\x82\xCD")), QStringLiteral("次は"));
}

TEST(Cp932, UnencodableBecomesQuestionMarkAndBadBytesDecodeToReplacement) {
    // The emoji is a surrogate pair, two QChars, yet gives a single question mark, so the pair has
    // to be taken as one character.
    EXPECT_EQ(Cp932::encode(QStringLiteral("a😀b")), QByteArray("a?b"));
    EXPECT_EQ(Cp932::decode(QByteArray("A\x82")), QStringLiteral("A\uFFFD"));
}

// A lead byte without a valid second byte becomes U+FFFD by itself and the next byte is decoded on
// its own, so 81 20 gives U+FFFD and a space. A well-formed but unassigned pair such as 85 40 is
// used up whole. The user-defined area maps in sequence: 10 lead bytes with 188 second bytes each
// are 1880 characters, U+E000 to U+E757.
TEST(Cp932, DecodesAsThePlatformCodePageLosingNoByte) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"ascii with backslash and tilde", QByteArray("a\\~"), QStringLiteral("a\\~")},
        {"half-width katakana", QByteArray("\xA1\xDF"), QStringLiteral("\uFF61\uFF9F")},
        {"0x80 alone", QByteArray("\x80"), QStringLiteral("\u0080")},
        {"0xA0 alone", QByteArray("\xA0"), QStringLiteral("\uF8F0")},
        {"0xFD 0xFE 0xFF", QByteArray("\xFD\xFE\xFF"), QStringLiteral("\uF8F1\uF8F2\uF8F3")},
        {"special bytes between names",
         QByteArray("A\x80\x8E\x9F\xA0"
                    "B"),
         QStringLiteral("A\u0080次\uF8F0B")},
        {"lead byte then a space keeps the space", QByteArray("\x81\x20"), QStringLiteral("\uFFFD ")},
        {"lead byte then 0x7F keeps it",
         QByteArray("\x81\x7F"
                    "A"),
         QStringLiteral("\uFFFD\u007FA")},
        {"lead byte then a tab", QByteArray("\x82\x09\x82\xCD"), QStringLiteral("\uFFFD\tは")},
        {"lead byte then 0xFD", QByteArray("\x81\xFD"), QStringLiteral("\uFFFD\uF8F1")},
        {"lone lead byte at the end", QByteArray("A\x82"), QStringLiteral("A\uFFFD")},
        {"unassigned pair is one character",
         QByteArray("\x85\x40"
                    "A"),
         QStringLiteral("\uFFFDA")},
        {"NEC and IBM extensions", QByteArray("\x87\x40\xED\x40\xFA\x40"), QStringLiteral("①纊ⅰ")},
        {"user-defined area", QByteArray("\xF0\x40\xF9\xFC"), QStringLiteral("\uE000\uE757")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cp932::decode(c.bytes), c.text) << c.name;
}

TEST(Cp932, SingleBytesOfTheirOwnEncodeBackAsTheyWere) {
    // The literal is split before B because a hex escape swallows the hex digits that follow it.
    const QByteArray bytes("A\x80\xA0\x8E\x9F\xFD\xFE\xFF"
                           "B");
    EXPECT_EQ(Cp932::encode(Cp932::decode(bytes)), bytes);
    EXPECT_EQ(Cp932::encode(QStringLiteral("\uF8F3次")), QByteArray("\xFF\x8E\x9F"));
}

TEST(ByteText, LenBCountsCodePageBytes) {
    EXPECT_EQ(platform::LenB_ASCII(QStringLiteral("系統選別中")), 10);
    EXPECT_EQ(platform::LenB_ASCII(QStringLiteral("A駅12")), 5);
    EXPECT_EQ(platform::LenB_ASCII(QString()), 0);
}

// Positions count bytes from 1, so the fifth kanji starts at byte 9. A count past the end is cut
// to what is there, and a start past the last byte gives empty text.
TEST(ByteText, MidBTakesBytePairs) {
    struct Case {
        QString text;
        int first, count;
        QString expected;
    } cases[] = {
        {QStringLiteral("系統選別中"), 1, 2, QStringLiteral("系")},
        {QStringLiteral("系統選別中"), 9, 2, QStringLiteral("中")},
        {QStringLiteral("系統選別中"), 9, 5, QStringLiteral("中")},
        {QStringLiteral("系統選別中"), 11, 2, QString()},
        {QStringLiteral("AB12"), 3, 2, QStringLiteral("12")},
        {QStringLiteral("ABC"), 3, 2, QStringLiteral("C")},
        {QStringLiteral("ｱｲ駅"), 1, 2, QStringLiteral("ｱｲ")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::MidB_ASCII(c.text, c.first, c.count), c.expected)
            << c.text.toStdString() << " " << c.first;
}
