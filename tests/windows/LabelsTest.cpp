/*
 * Checks the ticket-number labels on the panel and the full-width conversion of characters.
 * SeirikenNumSet writes the label texts for a style and a padding flag, and the fixture's label()
 * reads them back by number. A second test looks at the colours and pictures present when no
 * settings exist, then switches the backlight through an option button of ctl() and expects the
 * label colour to follow.
 */
#include "NamedControls.h"
#include "ProgramFixture.h"
#include "windows/mdlPanelModel.h"

using namespace testing_support;

class Labels : public ProgramTest {
  protected:
    QString label(int n) {
        return control<platform::Label>(panel(), "lblSeiriNum", static_cast<size_t>(n))->text();
    }
};

TEST_F(Labels, TwelveStylesWithAndWithoutPadding) {
    struct Case {
        int style, pad;
        QString first, second, last;
    } cases[] = {
        {0, 0, "１", "２", "３０"},     {0, 1, "０１", "０２", "３０"},  {1, 0, "０", "１", "２９"},
        {1, 1, "００", "０１", "２９"}, {2, 0, "な し", "１", "２９"},   {3, 0, "な し", "２", "３０"},
        {4, 0, "無 券", "１", "２９"},  {5, 1, "無 券", "０２", "３０"}, {6, 0, "券なし", "１", "２９"},
        {7, 0, "券なし", "２", "３０"}, {8, 0, "券無し", "１", "２９"},  {9, 0, "券無し", "２", "３０"},
        {10, 0, "", "１", "２９"},      {11, 1, "", "０２", "３０"},
    };
    // Padding puts a zero before one-digit numbers alone: style 5 with pad 1 gives 無 券, ０２ and ３０,
    // so neither the word in label 1 nor the two-digit 30 changes.
    for (const Case& c : cases) {
        windows::SeirikenNumSet(panel(), static_cast<int16_t>(c.style), static_cast<int16_t>(c.pad));
        EXPECT_EQ(label(1), c.first) << c.style;
        EXPECT_EQ(label(2), c.second) << c.style;
        EXPECT_EQ(label(30), c.last) << c.style;
        EXPECT_EQ(control<platform::Label>(panel(), "lblSeiriNum_1")->font().family(),
                  QStringLiteral("IPAPGothic"));
    }
    // Style 2 puts な し into label 1, so the return to style 0 shows that a word left by an earlier
    // style is replaced by １.
    windows::SeirikenNumSet(panel(), 2, 0);
    windows::SeirikenNumSet(panel(), 0, 0);
    EXPECT_EQ(label(1), "１");
    EXPECT_TRUE(services->messages.shown.empty());
}

TEST_F(Labels, ModelDefaultsWithoutSettings) {
    EXPECT_EQ(control<platform::CheckBox>(opt(), "Check1")->value(), 1);
    EXPECT_EQ(control<platform::CommandButton>(opt(), "Command5_0")->faceColor(), 0x00FFFFFFu);
    EXPECT_EQ(control<platform::CommandButton>(opt(), "Command5_1")->faceColor(), 0x00C0FFC0u);
    EXPECT_EQ(control<platform::CommandButton>(opt(), "Command5_2")->faceColor(), 0x00C0FFC0u);
    EXPECT_EQ(control<platform::Label>(panel(), "lblSeiriNum_1")->palette().color(QPalette::WindowText),
              QColor(255, 255, 255));
    // All three backlight states start with the built-in panel.
    EXPECT_EQ(panel().picture(), panel().imgRes[0]);
    EXPECT_EQ(panel().imgRes[1], panel().imgRes[0]);
    EXPECT_EQ(panel().imgRes[2], panel().imgRes[0]);
    EXPECT_EQ(panel().picture().size(), QSize(621, 319));
    control<platform::OptionButton>(ctl(), "Option4_1")->setValue(true);
    EXPECT_EQ(control<platform::Label>(panel(), "lblSeiriNum_30")->palette().color(QPalette::WindowText),
              QColor(0xC0, 0xFF, 0xC0));
}

TEST(FullWidth, EveryCharacterInItsFullWidthForm) {
    EXPECT_EQ(windows::toFullWidth("09"), QStringLiteral("０９"));
    EXPECT_EQ(windows::toFullWidth("A b"), QStringLiteral("Ａ　ｂ"));
    EXPECT_EQ(windows::toFullWidth(QStringLiteral("券")), QStringLiteral("券"));
}
