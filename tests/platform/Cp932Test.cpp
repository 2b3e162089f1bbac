#include "platform/Cp932.h"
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
    EXPECT_EQ(Cp932::encode(QStringLiteral("a😀b")), QByteArray("a?b"));
    EXPECT_EQ(Cp932::decode(QByteArray("A\x82")), QStringLiteral("A\uFFFD"));
}

TEST(ByteText, LenBCountsCodePageBytes) {
    EXPECT_EQ(platform::LenB_ASCII(QStringLiteral("系統選別中")), 10);
    EXPECT_EQ(platform::LenB_ASCII(QStringLiteral("A駅12")), 5);
    EXPECT_EQ(platform::LenB_ASCII(QString()), 0);
}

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
