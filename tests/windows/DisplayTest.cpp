#include "NamedControls.h"
#include "ProgramFixture.h"
#include "platform/Colors.h"

#include <QTimer>

using namespace testing_support;

class StopDisplay : public ProgramTest {
  protected:
    // Route 7: fares chosen per test; names short enough never to scroll.
    void load(std::vector<model::FareRow> rows, const QString& section) {
        writeRoute("7", rows);
        keypadReset("7", section);
    }
    // Dots in the prefix cells (x 0..107) in the prefix colour.
    int prefixDots() {
        const QImage& img = control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->displayArea();
        const QRgb prefix =
            platform::toRgb(control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->TsugiwaColor());
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < 108 && x < img.width(); ++x)
                n += img.pixel(x, y) == prefix;
        return n;
    }
};

TEST_F(StopDisplay, FaresFromTheSectionUpOnly) {
    load(makeRoute(8), "5");
    for (int c = 1; c <= 4; ++c)
        EXPECT_EQ(cell(c), QString()) << c; // 0 under the default rule
    for (int c = 5; c <= 30; ++c)
        EXPECT_EQ(cell(c), QString::number(100 + 10 * (5 + c))) << c;
    // Stepping back below the section still fills from cell 5 up.
    ctl().Command2_Click(0);
    EXPECT_EQ(stopName(), QStringLiteral("停留所4"));
    EXPECT_EQ(cell(4), QString());
    EXPECT_EQ(cell(5), QString::number(100 + 10 * (4 + 5)));
}

TEST_F(StopDisplay, SectionAboveThirtyFillsNoCell) {
    load(makeRoute(40), "31");
    for (int c = 1; c <= 30; ++c)
        EXPECT_TRUE(control<elements::M_Degit>(panel(), "Degit", c)->Value() == elements::DegitValue(0)) << c;
    EXPECT_EQ(stopName(), QStringLiteral("停留所31"));
}

TEST_F(StopDisplay, LateNightFareDoublesAllButTheMarker) {
    auto rows = makeRoute(3);
    rows[0].Data[0] = 230;
    rows[0].Data[1] = -1;
    rows[0].Data[2] = 0;
    rows[0].Data[3] = 16383;
    rows[0].Data[4] = 16384;
    rows[0].Data[5] = 32767;
    control<platform::CheckBox>(ctl(), "Check2")->setValue(1);
    load(rows, "1");
    EXPECT_EQ(cell(1), "460");
    EXPECT_EQ(cell(2), "-1");
    EXPECT_EQ(cell(3), QString());
    EXPECT_EQ(cell(4), "2766"); // 32766 shows its last four digits
    // A doubled fare that does not fit 16 bits is computed wider, not refused.
    EXPECT_TRUE(control<elements::M_Degit>(panel(), "Degit_5")->Value() == elements::DegitValue(32768));
    EXPECT_EQ(cell(6), "5534");
    control<platform::CheckBox>(ctl(), "Check2")->setValue(0);
    ctl().Command2_Click(1);
    ctl().Command2_Click(0);
    EXPECT_EQ(cell(1), "230");
}

// The wiring: each information number chosen in the dialog reaches its cell.
// Which one wins a shared cell, and what each counts, is the model's rule.
TEST_F(StopDisplay, InformationNumbersChosenInTheDialogReachTheirCells) {
    writeRoute("12", makeRoute(6));
    control<platform::CheckBox>(opt(), "Check3_0")->setValue(1);
    control<platform::DropDownList>(opt(), "Combo4_0")->setListIndex(1); // stop order on cell 2
    control<platform::CheckBox>(opt(), "Check3_2")->setValue(1);
    control<platform::DropDownList>(opt(), "Combo4_2")->setListIndex(0); // route number on cell 1
    control<platform::CheckBox>(opt(), "Check3_1")->setValue(1);
    control<platform::DropDownList>(opt(), "Combo4_1")->setListIndex(9); // ticket number on cell 10
    control<platform::CheckBox>(opt(), "Check3_3")->setValue(1);
    control<platform::DropDownList>(opt(), "Combo4_4")->setListIndex(39); // data column 40 ...
    control<platform::DropDownList>(opt(), "Combo4_3")->setListIndex(29); // ... on cell 30
    opt().store();
    for (int i = 0; i < 5; ++i)
        control<windows::DigitList>(ctl(), "List2", i)->setListIndex(i < 3 ? 0 : i - 2);
    control<windows::DigitList>(ctl(), "List3_2")->setListIndex(2);
    ctl().Command1_Click(0);
    EXPECT_EQ(data().RouteNumber, "00012");
    EXPECT_EQ(cell(1), "0012"); // the route text's last four characters
    EXPECT_EQ(cell(2), "2");
    EXPECT_EQ(cell(10), "2");
    EXPECT_EQ(cell(30), QString::number(100 + 10 * (2 + 40)));
    control<platform::CheckBox>(opt(), "Check3_4")->setValue(1);
    opt().store();
    ctl().Command2_Click(0);
    EXPECT_EQ(cell(2), QString()); // row 1 counted from zero: 0, blank under the default rule
    control<elements::M_Degit>(panel(), "Degit_2")->setZeroMode(1);
    ctl().Command2_Click(1);
    EXPECT_EQ(cell(2), "1");
}

TEST_F(StopDisplay, UnselectedInformationCellChangesNothingVisible) {
    control<platform::CheckBox>(opt(), "Check3_1")->setValue(1);
    control<platform::DropDownList>(opt(), "Combo4_1")->setListIndex(-1);
    opt().store();
    load(makeRoute(4), "1");
    for (int c = 1; c <= 30; ++c)
        EXPECT_EQ(cell(c), QString::number(100 + 10 * (1 + c))) << c;
    EXPECT_TRUE(control<elements::M_Degit>(panel(), "Degit_0")->Value() == elements::DegitValue(1));
    EXPECT_FALSE(control<elements::M_Degit>(panel(), "Degit_0")->isVisible());
}

TEST_F(StopDisplay, FirstRowOfTheRouteNeverCarriesThePrefix) {
    control<platform::DropDownList>(opt(), "Combo6")->setListIndex(2);
    opt().store();
    control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")
        ->setTsugiwaColor(0x0000FF); // apart from the name's colour
    load(makeRoute(5), "1");
    EXPECT_EQ(prefixDots(), 0);
    EXPECT_EQ(control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->TsugiwaMode(),
              2); // restored for the next stop
    ctl().Command2_Click(1);
    EXPECT_GT(prefixDots(), 0);
    // A trip that starts at row 2 shows the prefix on its first stop.
    keypadReset("7", "2");
    EXPECT_EQ(stopName(), QStringLiteral("停留所2"));
    EXPECT_GT(prefixDots(), 0);
    control<platform::DropDownList>(opt(), "Combo6")->setListIndex(0);
    opt().store();
    ctl().Command2_Click(1);
    EXPECT_EQ(prefixDots(), 0);
}

TEST_F(StopDisplay, PreviewIsBlankWhenNotInUse) {
    load(makeRoute(3), "1");
    control<platform::PictureBox>(ctl(), "picSeirikenPrev")->image().fill(Qt::red);
    ctl().Command2_Click(1);
    const QImage& img = control<platform::PictureBox>(ctl(), "picSeirikenPrev")->image();
    EXPECT_EQ(img.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(img.width() - 1, img.height() - 1), qRgb(255, 255, 255));
}

TEST_F(StopDisplay, AStepQueuedDuringTheResetPauseLeavesOneRowOnThePanel) {
    writeRoute("7", makeRoute(6));
    // The operator clicks データ送り while the reset pauses; the click is handled
    // at the stop display's yield.
    services->clock.onSleep = [&](int ms) {
        if (ms == 3000) QTimer::singleShot(0, &ctl(), [&] { ctl().Command2_Click(1); });
    };
    keypadReset("7", "1");
    EXPECT_EQ(data().CurrentRow, 1);
    EXPECT_EQ(stopName(), QStringLiteral("停留所2"));
    EXPECT_EQ(cell(1), QString::number(100 + 10 * (2 + 1)));
    EXPECT_EQ(cell(30), QString::number(100 + 10 * (2 + 30)));
}
