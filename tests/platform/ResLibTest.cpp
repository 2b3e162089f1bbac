#include "platform/ResLib.h"
#include "Fakes.h"
#include "platform/QtDialogs.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(ResLib, DigitFormatKeepsTheValuesUnlessConfirmed) {
    testing_support::TestServices s;
    int16_t z = 1, sh = 2, f = 3;
    s.dialogs.digitAnswers.push_back({0, 3, 0, 0});
    EXPECT_EQ(Call_dlg100(nullptr, 4, z, sh, f), 0);
    EXPECT_EQ(z, 1);
    EXPECT_EQ(sh, 2);
    EXPECT_EQ(f, 3);
    s.dialogs.digitAnswers.push_back({1, 3, 0, 4});
    EXPECT_EQ(Call_dlg100(nullptr, 4, z, sh, f), 1);
    EXPECT_EQ(z, 3);
    EXPECT_EQ(f, 4);
}

TEST(ResLib, ColourPickerChangesTheColourOnlyWhenConfirmed) {
    testing_support::TestServices s;
    uint32_t colour = 0x123456, custom[17] = {};
    s.dialogs.colourAnswers.push_back({0, 0xFFFFFF});
    EXPECT_EQ(Zk3ChooseColor(nullptr, colour, custom), 0);
    EXPECT_EQ(colour, 0x123456u);
    s.dialogs.colourAnswers.push_back({1, 0x00FF00});
    EXPECT_NE(Zk3ChooseColor(nullptr, colour, custom), 0);
    EXPECT_EQ(colour, 0x00FF00u);
}

TEST(ResLib, FileDialogFilterListBecomesQtFilters) {
    const QString filter = QStringLiteral("画像ファイル (*.bmp;*.gif;*.jpg)") + QChar(0) +
                           QStringLiteral("*.bmp;*.gif;*.jpg") + QChar(0) + QStringLiteral("すべて") +
                           QChar(0) + QStringLiteral("*.*") + QChar(0) + QChar(0);
    EXPECT_EQ(QtResourceDialogs::qtFilter(filter),
              QStringLiteral("画像ファイル (*.bmp;*.gif;*.jpg) (*.bmp *.gif *.jpg);;すべて (*.*)"));
}

TEST(ResLib, OsNameIsTheRunningSystems) {
    EXPECT_FALSE(GetOsInfo().isEmpty());
    EXPECT_NE(GetOsInfo(), QStringLiteral("Windows Vista"));
}
