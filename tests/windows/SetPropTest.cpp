// What "OK" (and the start-up) pushes from the option controls to the panel.
#include "NamedControls.h"
#include "ProgramFixture.h"

using namespace testing_support;

// Drives the option window's controls and checks what arrives on the panel's number labels, digit
// elements and stop name. Tests that change a control call store() and then Command4_Click(), the
// "OK" press; store() alone leaves the panel's label colour as it was. Controls are looked up by
// name, so a test can set an input on one window and read the result from another. Colours go in
// as numbers with red in the lowest byte and are compared either as a QColor or as the same raw
// number.
class SetProp : public ProgramTest {
  protected:
    // Reads the palette's text colour, so it also works on a hidden label; c counts from 1, as in
    // the label names.
    QColor labelColour(int c) {
        return control<platform::Label>(panel(), "lblSeiriNum", static_cast<size_t>(c))
            ->palette()
            .color(QPalette::WindowText);
    }
};

TEST_F(SetProp, HiddenTicketNumbersStillGetTheirTextsAndColour) {
    control<platform::CheckBox>(opt(), "Check1")->setValue(0);
    control<platform::DropDownList>(opt(), "Combo2")->setListIndex(3);
    control<platform::CommandButton>(opt(), "Command5_0")->setFaceColor(0x0000FF);
    opt().store();
    opt().Command4_Click();
    for (int c = 1; c <= 30; ++c)
        EXPECT_FALSE(control<platform::Label>(panel(), "lblSeiriNum", static_cast<size_t>(c))->isVisible())
            << c;
    EXPECT_EQ(control<platform::Label>(panel(), "lblSeiriNum_1")->text(), QStringLiteral("な し"));
    EXPECT_EQ(control<platform::Label>(panel(), "lblSeiriNum_30")->text(), QStringLiteral("３０"));
    // Red sits in the low byte: 0x0000FF gives red 0xFF, green 0, blue 0. Label 17 stands for
    // those between the two ends.
    EXPECT_EQ(labelColour(17), QColor(0xFF, 0, 0));
    control<platform::CheckBox>(opt(), "Check1")->setValue(1);
    opt().store();
    opt().Command4_Click();
    EXPECT_TRUE(control<platform::Label>(panel(), "lblSeiriNum_30")->isVisible());
}

TEST_F(SetProp, TheLabelColourFollowsTheBacklightStateOnTheConsole) {
    // States 1 and 2 get different colours, so a label drawn with the wrong state's colour would
    // fail below.
    control<platform::CommandButton>(opt(), "Command5_1")->setFaceColor(0x00FF00);
    control<platform::CommandButton>(opt(), "Command5_2")->setFaceColor(0xFF0000);
    opt().store();
    // Selecting the state colours the labels at once, with no "OK": 0xFF0000 arrives as pure blue.
    control<platform::OptionButton>(ctl(), "Option4_2")->setValue(true);
    control<platform::CommandButton>(opt(), "Command5_2")->setFaceColor(0x808000);
    opt().store();
    // Only "OK" brings the changed colour of the current state.
    EXPECT_EQ(labelColour(1), QColor(0, 0, 0xFF));
    opt().Command4_Click();
    // 0x808000 splits into blue 0x80, green 0x80 and red 0.
    EXPECT_EQ(labelColour(1), QColor(0, 0x80, 0x80));
    EXPECT_EQ(labelColour(30), QColor(0, 0x80, 0x80));
}

TEST_F(SetProp, DigitAndStopNameOptionsReachTheirElements) {
    elements::ChimeiCtl_DX& name = *control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl");
    // A first start hands the unselected lists' -1 on (the element takes a
    // prefix mode of -1 as 0, no prefix).
    EXPECT_EQ(name.FontMode(), -1);
    EXPECT_EQ(name.TsugiwaMode(), 0);
    EXPECT_EQ(name.TsugiwaFontMode(), -1);
    control<platform::CommandButton>(opt(), "Command8_0")->setFaceColor(0x010203);
    control<platform::CommandButton>(opt(), "Command8_1")->setFaceColor(0x040506);
    control<platform::CommandButton>(opt(), "Command8_2")->setFaceColor(0x070809);
    control<platform::CommandButton>(opt(), "Command9_0")->setFaceColor(0x111111);
    control<platform::CommandButton>(opt(), "Command9_1")->setFaceColor(0x222222);
    control<platform::CommandButton>(opt(), "Command9_2")->setFaceColor(0x333333);
    // The three indexes differ (4, 2, 1), so two lists wired to each other's property would be
    // noticed. Combo6 feeds the prefix mode and Combo5 the prefix font.
    control<platform::DropDownList>(opt(), "Combo3")->setListIndex(4);
    control<platform::DropDownList>(opt(), "Combo6")->setListIndex(2);
    control<platform::DropDownList>(opt(), "Combo5")->setListIndex(1);
    control<platform::CheckBox>(opt(), "Check4")->setValue(2); // grayed: not bold
    control<platform::CheckBox>(opt(), "Check5")->setValue(1);
    opt().store();
    opt().Command4_Click();
    for (elements::M_Degit* d :
         {control<elements::M_Degit>(panel(), "Degit_1"), control<elements::M_Degit>(panel(), "Degit_30"),
          control<elements::M_Degit>(panel(), "TimeDegit_0"),
          control<elements::M_Degit>(panel(), "TimeDegit_1")}) {
        EXPECT_EQ(d->BackColor(), 0x010203u);
        EXPECT_EQ(d->BaseForeColor(), 0x040506u);
        EXPECT_EQ(d->DegitForeColor(), 0x070809u);
    }
    EXPECT_EQ(name.BackColor(), 0x111111u);
    EXPECT_EQ(name.ForeColor(), 0x222222u);
    EXPECT_EQ(name.TsugiwaColor(), 0x333333u);
    EXPECT_EQ(name.FontMode(), 4);
    EXPECT_EQ(name.TsugiwaMode(), 2);
    EXPECT_EQ(name.TsugiwaFontMode(), 1);
    EXPECT_FALSE(name.FontBold());
    EXPECT_TRUE(name.TsugiwaBold());
    // The digit formats and values are not touched.
    EXPECT_TRUE(control<elements::M_Degit>(panel(), "Degit_1")->Value() == elements::DegitValue(0));
}

TEST_F(SetProp, OkWithoutAChangeRedrawsThePanelPicture) {
    // A picture unlike the panel's own has to be there first, or the comparison could pass without
    // any redraw.
    QImage other(10, 10, QImage::Format_RGB32);
    other.fill(Qt::red);
    panel().setPicture(other);
    opt().Command4_Click();
    EXPECT_EQ(panel().picture(), panel().imgRes[0]);
}
