// What "OK" (and the start-up) pushes from the option controls to the panel.
#include "ProgramFixture.h"

using namespace testing_support;

class SetProp : public ProgramTest {
  protected:
    QColor labelColour(int c) {
        return panel().lblSeiriNum[static_cast<size_t>(c)]->palette().color(QPalette::WindowText);
    }
};

TEST_F(SetProp, HiddenTicketNumbersStillGetTheirTextsAndColour) {
    opt().Check1->setValue(0);
    opt().Combo2->setListIndex(3);
    opt().Command5[0]->setFaceColor(0x0000FF);
    opt().store();
    opt().Command4_Click();
    for (int c = 1; c <= 30; ++c)
        EXPECT_FALSE(panel().lblSeiriNum[static_cast<size_t>(c)]->isVisible()) << c;
    EXPECT_EQ(panel().lblSeiriNum[1]->text(), QStringLiteral("な し"));
    EXPECT_EQ(panel().lblSeiriNum[30]->text(), QStringLiteral("３０"));
    EXPECT_EQ(labelColour(17), QColor(0xFF, 0, 0));
    opt().Check1->setValue(1);
    opt().store();
    opt().Command4_Click();
    EXPECT_TRUE(panel().lblSeiriNum[30]->isVisible());
}

TEST_F(SetProp, TheLabelColourFollowsTheBacklightStateOnTheConsole) {
    opt().Command5[1]->setFaceColor(0x00FF00);
    opt().Command5[2]->setFaceColor(0xFF0000);
    opt().store();
    ctl().Option4[2]->setValue(true);
    opt().Command5[2]->setFaceColor(0x808000);
    opt().store();
    // Only "OK" brings the changed colour of the current state.
    EXPECT_EQ(labelColour(1), QColor(0, 0, 0xFF));
    opt().Command4_Click();
    EXPECT_EQ(labelColour(1), QColor(0, 0x80, 0x80));
    EXPECT_EQ(labelColour(30), QColor(0, 0x80, 0x80));
}

TEST_F(SetProp, DigitAndStopNameOptionsReachTheirElements) {
    elements::ChimeiCtl_DX& name = *panel().ChimeiCtl;
    // A first start hands the unselected lists' -1 on (the element takes a
    // prefix mode of -1 as 0, no prefix).
    EXPECT_EQ(name.FontMode(), -1);
    EXPECT_EQ(name.TsugiwaMode(), 0);
    EXPECT_EQ(name.TsugiwaFontMode(), -1);
    opt().Command8[0]->setFaceColor(0x010203);
    opt().Command8[1]->setFaceColor(0x040506);
    opt().Command8[2]->setFaceColor(0x070809);
    opt().Command9[0]->setFaceColor(0x111111);
    opt().Command9[1]->setFaceColor(0x222222);
    opt().Command9[2]->setFaceColor(0x333333);
    opt().Combo3->setListIndex(4);
    opt().Combo6->setListIndex(2);
    opt().Combo5->setListIndex(1);
    opt().Check4->setValue(2); // grayed: not bold
    opt().Check5->setValue(1);
    opt().store();
    opt().Command4_Click();
    for (elements::M_Degit* d :
         {panel().Degit[1], panel().Degit[30], panel().TimeDegit[0], panel().TimeDegit[1]}) {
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
    EXPECT_TRUE(panel().Degit[1]->Value() == elements::DegitValue(0));
}

TEST_F(SetProp, OkWithoutAChangeRedrawsThePanelPicture) {
    QImage other(10, 10, QImage::Format_RGB32);
    other.fill(Qt::red);
    panel().setPicture(other);
    opt().Command4_Click();
    EXPECT_EQ(panel().picture(), panel().imgRes[0]);
}
