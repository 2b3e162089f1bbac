/*
 * Starts the whole program against test services and checks what the user first sees: the order of
 * the start-up steps, window places and shapes, cell layout, clock texts, the digit format dialog,
 * dragging, stored positions and quitting. The plain Startup tests build the program themselves
 * and call start(), because they must hook in beforehand. The StartupWindows tests take a prepared
 * program from ProgramTest. They script the clock and the dialog answers through the services,
 * call the handlers directly and then read the named controls.
 */
#include "NamedControls.h"
#include "ProgramFixture.h"
#include "windows/mdlPanelModel.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>

using namespace testing_support;

TEST(Startup, RunsItsStepsInOrderWithEachWindowCreatedOnce) {
    // Declared before the program, so it is destroyed after it and the services outlive everything
    // that may use them.
    TestServices services;
    windows::Program program;
    std::vector<std::string> steps;
    std::vector<bool> optionsLoaded;
    std::vector<QString> firstCellAtStep;
    // The hook has to be in place before start(). It runs at each reported step and notes whether
    // the options dialog exists at that moment, so a dialog built halfway through is noticed too.
    program.onStartupStep = [&](const char* name) {
        steps.emplace_back(name);
        optionsLoaded.push_back(program.frmOptionLoaded());
    };
    // Both pointers are taken before start(). Comparing them with the accessors afterwards shows
    // that start-up went on with these windows instead of creating second ones.
    windows::Form1* panel = program.form1();
    windows::frmCtl* console = program.frmCtl();
    program.start();
    const std::vector<std::string> expected = {"CloseAllSounds", "ResetFareDigits", "ApplyModelDefaults",
                                               "LoadOptions",    "ShowConsole",     "RaiseConsole",
                                               "MovePanel",      "MoveConsole",     "RoundOutline",
                                               "Repaint",        "LoadSettings"};
    // Comparing whole lists catches a missing, repeated or swapped step, not just a wrong name.
    EXPECT_EQ(steps, expected);
    // The options dialog is not built at start-up: it waits for the first 設定….
    EXPECT_TRUE(std::none_of(optionsLoaded.begin(), optionsLoaded.end(), [](bool b) { return b; }));
    EXPECT_FALSE(program.frmOptionLoaded());
    EXPECT_EQ(program.form1(), panel);
    EXPECT_EQ(program.frmCtl(), console);
    // The four channels are closed first thing.
    ASSERT_GE(services.media.commands.size(), 4u);
    // The size check above must be an ASSERT: with fewer than four commands, indexing the list
    // here would be undefined behaviour.
    EXPECT_EQ(services.media.commands[0], "close MFD-3010S1");
    EXPECT_EQ(services.media.commands[3], "close MFD-3010S4");
    EXPECT_TRUE(console->isVisible());
    // Asks for the dialog itself, so it has to come after the checks that it is not loaded; the
    // request must not be able to influence them.
    EXPECT_FALSE(program.frmOption()->isVisible());
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("ミルタス - 型番:MFD-3010"));
}

class StartupWindows : public ProgramTest {};

TEST_F(StartupWindows, PanelAtTopLeftConsoleAtBottomRightWithoutSettings) {
    EXPECT_EQ(panel().pos(), QPoint(0, 0));
    EXPECT_EQ(panel().size(), QSize(621, 319));
    // The frame geometry includes the title bar and borders. QRect::right() and bottom() name the
    // last pixel inside, so the edges can be compared directly, without adding one.
    const QRect screen = ctl().screen()->geometry();
    const QRect outer = ctl().frameGeometry();
    EXPECT_EQ(outer.right(), screen.right());
    EXPECT_EQ(outer.bottom(), screen.bottom());
    // The rounded outline cuts only the corner pixels.
    EXPECT_FALSE(panel().mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(panel().mask().contains(QPoint(1, 0)));
    // The panel is 621 by 319 pixels, so its last pixel is (620, 318).
    EXPECT_FALSE(panel().mask().contains(QPoint(620, 318)));
    EXPECT_TRUE(panel().mask().contains(QPoint(310, 160)));
}

TEST_F(StartupWindows, FareCellsStartAtZeroAndLabelsReadOneToThirty) {
    for (int c = 1; c <= 30; ++c) {
        // The cell number is streamed into each check, since a bare true/false failure would not
        // say which of the thirty cells is wrong.
        EXPECT_TRUE(control<elements::M_Degit>(panel(), "Degit", c)->Value() == elements::DegitValue(0)) << c;
        EXPECT_TRUE(control<platform::Label>(panel(), "lblSeiriNum", c)->isVisible()) << c;
        EXPECT_EQ(control<platform::Label>(panel(), "lblSeiriNum", c)->geometry(),
                  windows::ticketLabelRect(c));
        EXPECT_EQ(control<elements::M_Degit>(panel(), "Degit", c)->geometry(), windows::fareCellRect(c));
    }
    EXPECT_EQ(control<platform::Label>(panel(), "lblSeiriNum_1")->text(), QStringLiteral("１"));
    EXPECT_EQ(control<platform::Label>(panel(), "lblSeiriNum_30")->text(), QStringLiteral("３０"));
    // Index 0 exists as a control but stays hidden; the cells and labels in use are numbered from
    // 1.
    EXPECT_FALSE(control<elements::M_Degit>(panel(), "Degit_0")->isVisible());
    EXPECT_FALSE(control<platform::Label>(panel(), "lblSeiriNum_0")->isVisible());
    // The loop compares the cells with fareCellRect itself, so an error in that function could go
    // unnoticed there. These literal rectangles pin it down.
    EXPECT_EQ(windows::fareCellRect(11), QRect(49, 232, 52, 20));
    EXPECT_EQ(windows::fareCellRect(30), QRect(543, 271, 52, 20));
    EXPECT_EQ(control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->geometry(), QRect(122, 24, 432, 56));
    EXPECT_EQ(control<elements::M_Degit>(panel(), "TimeDegit_1")->geometry(), QRect(513, 94, 34, 26));
}

// The hour text is an underscore, a space and the unpadded hour, the minute text an underscore and
// two digits: 9:05 gives "_ 9" and "_05".
TEST_F(StartupWindows, ClockTextsKeepTheirUnderscore) {
    struct Case {
        QTime time;
        QString hour, minute;
    } cases[] = {{QTime(9, 5), "_ 9", "_05"},
                 {QTime(0, 0), "_ 0", "_00"},
                 {QTime(12, 30), "_ 12", "_30"},
                 {QTime(23, 59), "_ 23", "_59"}};
    for (const Case& c : cases) {
        services->clock.current = QDateTime(QDate(2026, 12, 20), c.time);
        // Calling the handler directly updates the clock at once, without waiting for the timer.
        panel().Timer1_Timer();
        EXPECT_EQ(control<elements::M_Degit>(panel(), "TimeDegit_0")->Value().text(), c.hour);
        EXPECT_EQ(control<elements::M_Degit>(panel(), "TimeDegit_1")->Value().text(), c.minute);
    }
    // Midnight shows ' 0' and '00' even with a zero rule that blanks zeros.
    services->clock.current = QDateTime(QDate(2026, 12, 21), QTime(0, 0));
    control<elements::M_Degit>(panel(), "TimeDegit_0")->setZeroMode(0);
    control<elements::M_Degit>(panel(), "TimeDegit_1")->setZeroMode(0);
    panel().Timer1_Timer();
    // The shown text lacks the underscore that the value carries: "_ 0" appears as " 0" and "_00"
    // as "00".
    EXPECT_EQ(control<elements::M_Degit>(panel(), "TimeDegit_0")->shownText(), QStringLiteral(" 0"));
    EXPECT_EQ(control<elements::M_Degit>(panel(), "TimeDegit_1")->shownText(), QStringLiteral("00"));
    EXPECT_TRUE(panel().Timer1->isActive());
    EXPECT_EQ(panel().Timer1->interval(), 1000);
}

TEST_F(StartupWindows, ConfirmedDigitFormatGoesToAllCellsKeepingTheirValues) {
    for (int c = 1; c <= 30; ++c)
        control<elements::M_Degit>(panel(), "Degit", c)->setValue(elements::DegitValue(c * 10));
    // The answer must be queued before the double-click asks for it. The first number confirms,
    // and the others arrive as zero mode 1, shift 2 and zero fill 3.
    services->dialogs.digitAnswers.push_back({1, 1, 2, 3});
    panel().Degit_DblClick(7);
    EXPECT_EQ(services->dialogs.lastKeta, 4);
    // Each cell was given its own value, cell 7 holding 70, so copying the clicked cell's value
    // along with its format would fail here.
    for (int c = 1; c <= 30; ++c) {
        EXPECT_EQ(control<elements::M_Degit>(panel(), "Degit", c)->ZeroMode(), 1) << c;
        EXPECT_EQ(control<elements::M_Degit>(panel(), "Degit", c)->Shift(), 2) << c;
        EXPECT_EQ(control<elements::M_Degit>(panel(), "Degit", c)->FillZero(), 3) << c;
        EXPECT_TRUE(control<elements::M_Degit>(panel(), "Degit", c)->Value() == elements::DegitValue(c * 10))
            << c;
    }
    EXPECT_TRUE(ctl().isEnabled());
}

TEST_F(StartupWindows, CancelledDigitFormatLeavesTheOtherCells) {
    // A leading 0 cancels. The remaining numbers differ from the present zeros, so a format
    // applied by mistake would show.
    services->dialogs.digitAnswers.push_back({0, 3, 1, 2});
    panel().Degit_DblClick(4);
    for (int c = 1; c <= 30; ++c) {
        EXPECT_EQ(control<elements::M_Degit>(panel(), "Degit", c)->ZeroMode(), 0) << c;
        EXPECT_EQ(control<elements::M_Degit>(panel(), "Degit", c)->Shift(), 0) << c;
    }
    // A cell that does not allow the dialog opens nothing.
    control<elements::M_Degit>(panel(), "Degit_5")->setUserSet(false);
    // The count is compared before and after, because the cancelled dialog above has already added
    // to it.
    const int calls = services->dialogs.digitCalls;
    panel().Degit_DblClick(5);
    EXPECT_EQ(services->dialogs.digitCalls, calls);
}

TEST_F(StartupWindows, OnlyTheLeftButtonOnTheSurfaceStartsADrag) {
    // These presses hit the same bare point as the left press at the end, so only the button makes
    // the difference.
    QTest::mousePress(&panel(), Qt::RightButton, {}, QPoint(5, 150));
    QTest::mousePress(&panel(), Qt::MiddleButton, {}, QPoint(5, 150));
    EXPECT_EQ(panel().dragsStarted(), 0);
    // A press on a ticket-number label belongs to the label.
    QTest::mousePress(&panel(), Qt::LeftButton, {}, windows::ticketLabelRect(3).center());
    EXPECT_EQ(panel().dragsStarted(), 0);
    QTest::mousePress(&panel(), Qt::LeftButton, {}, QPoint(5, 150));
    EXPECT_EQ(panel().dragsStarted(), 1);
}

// One pixel is 15 twips here: 20 and 33 pixels are stored as 300 and 495, and 1500 and 750 twips
// move the panel to (100, 50).
TEST_F(StartupWindows, FormInfoIsKeptInTwips) {
    panel().move(20, 33);
    panel().GetFormInfo();
    EXPECT_EQ(program->formInfo().Left, 300);
    EXPECT_EQ(program->formInfo().Top, 495);
    program->formInfo() = {1500, 750};
    panel().SetFormInfo();
    EXPECT_EQ(panel().pos(), QPoint(100, 50));
}

TEST_F(StartupWindows, ClosingThePanelIsTheConsolesConfirmedQuit) {
    int ended = 0;
    // Counting the calls shows both that a refused quit never gets this far and that a confirmed
    // one ends the program exactly once.
    program->onEnd = [&] { ++ended; };
    services->messages.setNextAnswer(platform::mb::No);
    // QWidget::close() returns false when the close event is refused, so answering No must leave
    // both windows open.
    EXPECT_FALSE(panel().close());
    EXPECT_TRUE(panel().isVisible());
    EXPECT_TRUE(ctl().isVisible());
    EXPECT_EQ(ended, 0);
    ASSERT_EQ(services->messages.shown.size(), 1u);
    EXPECT_EQ(services->messages.shown[0].text, QStringLiteral("ミルタスを終了しますか？"));
    EXPECT_EQ(services->messages.shown[0].title, QStringLiteral("ミルタスの終了確認"));

    services->messages.setNextAnswer(platform::mb::Yes);
    panel().close();
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(panel().isVisible());
    EXPECT_FALSE(ctl().isVisible());
}

namespace {
// The order the window system stacks the two windows in: a window shown for
// the first time and a raised window go on top.
class StackingRecorder : public QObject {
  public:
    std::vector<QWidget*> stack; // bottom first
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show || e->type() == QEvent::ZOrderChange) {
            auto* w = static_cast<QWidget*>(o);
            // Taking the window out before appending it keeps one entry per window. After panel,
            // console, panel the list reads console, panel.
            std::erase(stack, w);
            stack.push_back(w);
        }
        // Returning false lets the event travel on, so recording does not change how the windows
        // behave.
        return false;
    }
};
} // namespace

TEST(Startup, TheConsoleEndsInFrontOfThePanel) {
    TestServices services;
    windows::Program program;
    StackingRecorder rec;
    // Installed before start(), otherwise the first show events would be missed.
    program.form1()->installEventFilter(&rec);
    program.frmCtl()->installEventFilter(&rec);
    program.start();
    ASSERT_EQ(rec.stack.size(), 2u);
    EXPECT_EQ(rec.stack.back(), static_cast<QWidget*>(program.frmCtl()));
    // With this attribute, showing the panel does not make it the active window.
    EXPECT_TRUE(program.form1()->testAttribute(Qt::WA_ShowWithoutActivating));
}
