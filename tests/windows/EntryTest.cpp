/*
 * Drives the console's entry controls, the keypad, the digit lists and the two frames that hold
 * them, and checks what they show, which sound they play and what a reset takes from them. Some
 * tests call the click handlers directly; others send real mouse and key events where the widget's
 * own handling is the point. Typed or selected digits stay in the controls until Command1_Click
 * runs: index 0 reads the lists, index 1 the keypad. Sounds are checked through the commands
 * recorded in services->media, which several tests clear midway to count from there.
 */
#include "NamedControls.h"
#include "ProgramFixture.h"

#include <QMouseEvent>
#include <QTest>

using namespace testing_support;

// Gives the two click sounds different paths, so that a recorded command shows which of them was
// played.
class Entry : public ProgramTest {
  protected:
    void SetUp() override {
        // The base set-up has to come first: the loop needs its temporary folder and its option
        // window.
        ProgramTest::SetUp();
        for (int i : {0, 1}) {
            QFile f(services->dir.path() + QStringLiteral("/click%1.wav").arg(i));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            sound[i] = f.fileName();
            control<platform::TextBox>(opt(), "txtSelectSound", static_cast<size_t>(i))->setText(sound[i]);
            opt().store();
        }
        // Drops whatever the set-up itself sent, so that clicks() counts from the test's first
        // action.
        services->media.commands.clear();
    }
    // The files opened on S1, in order.
    std::vector<QString> clicks() {
        // Only commands that begin with "open " count, one for each sound played. A command equal
        // to the full open command for sound[0] gives "0", and any other open gives "1" without a
        // look at its path. The comparison covers the alias and the trailing wait too, so a change
        // in that wording turns every "0" into "1".
        std::vector<QString> out;
        for (const QString& c : services->media.commands)
            if (c.startsWith("open "))
                out.push_back(c == "open \"" + sound[0] + "\" type waveaudio alias MFD-3010S1 wait" ? "0"
                                                                                                    : "1");
        return out;
    }
    QString sound[2];
};

// Keys 10 and 11 choose the read-out that digits go to, and each empties its own read-out while
// leaving the other alone. Before either is pressed, digits go to the section. The section holds
// three digits and the route five; further digits are dropped, not shifted in.
TEST_F(Entry, KeypadFillsTheSectionFirstAndHonoursTheLimits) {
    for (int d : {4, 5, 6, 7})
        ctl().CommandButton1_Click(d);
    EXPECT_EQ(control<platform::Label>(ctl(), "Label2_2")->text(), "456"); // the fourth digit is ignored
    ctl().CommandButton1_Click(10);
    for (int d : {1, 2, 3, 4, 5, 6})
        ctl().CommandButton1_Click(d);
    EXPECT_EQ(control<platform::Label>(ctl(), "Label2_0")->text(), "12345");
    EXPECT_EQ(control<platform::Label>(ctl(), "Label2_2")->text(), "456"); // the other read-out is kept
    // Four digits, key 10 and six digits make 11 presses, with the dropped 7 and 6 among them.
    EXPECT_EQ(clicks(), std::vector<QString>(11, "1")); // every key clicks, ignored ones too
    ctl().CommandButton1_Click(10);
    EXPECT_EQ(control<platform::Label>(ctl(), "Label2_0")->text(), QString());
    // Pressing 10 again does not toggle: the target stays at -1, the route. Key 11 sets it to 0,
    // the section.
    ctl().CommandButton1_Click(10);
    EXPECT_EQ(ctl().KeypadTarget, -1);
    ctl().CommandButton1_Click(11);
    EXPECT_EQ(control<platform::Label>(ctl(), "Label2_2")->text(), QString());
    EXPECT_EQ(ctl().KeypadTarget, 0);
}

// The keys give route 1, 2 and then section 3; nothing reaches data() before the reset.
TEST_F(Entry, KeypadRouteAndSectionReachTheReset) {
    writeRoute("12", makeRoute(5));
    for (int k : {10, 1, 2, 11, 3})
        ctl().CommandButton1_Click(k);
    ctl().Command1_Click(1);
    EXPECT_EQ(data().RouteNumber, "12");
    EXPECT_EQ(data().SectionNumber, 3);
}

// A list with nothing selected adds no digit, so List2_4 alone gives the route "5", not "00005".
TEST_F(Entry, ListsGiveTheirSelectedDigitsAndClick) {
    writeRoute("5", makeRoute(3));
    writeRoute("0", makeRoute(3));
    control<windows::DigitList>(ctl(), "List2_4")->setListIndex(5);
    control<windows::DigitList>(ctl(), "List3_0")->setListIndex(0);
    // Handles the events still queued, focus changes included, before the sounds are counted; an
    // unwanted selection made by one of them would show up as a third click.
    QCoreApplication::processEvents();                     // taking the focus selects nothing by itself
    EXPECT_EQ(clicks(), (std::vector<QString>{"1", "0"})); // route lists click 1, section lists 0
    services->media.commands.clear();
    ctl().Command1_Click(0);
    EXPECT_EQ(data().RouteNumber, "5");
    // The only section digit selected is 0, and the reset takes that as section 1.
    EXPECT_EQ(data().SectionNumber, 1);
    EXPECT_EQ(clicks(), std::vector<QString>{"0"}); // the reset's own sound
    for (int i = 0; i < 5; ++i)
        control<windows::DigitList>(ctl(), "List2", i)->setListIndex(0);
    ctl().Command1_Click(0);
    // Selected zeros are kept in the route text, although the file found for it has a single 0 in
    // its name.
    EXPECT_EQ(data().RouteNumber, "00000");
    EXPECT_EQ(stopName(), QStringLiteral("停留所1")); // read from 0.hy3
    EXPECT_TRUE(services->messages.shown.empty());
}

// A left click steps up and a right click steps down, both wrapping within 0 to 9: from 1, two
// right clicks pass 0 and end at 9. From the unselected state, -1, the first left click gives 0. A
// digit key jumps straight to its digit.
TEST_F(Entry, DigitListsStepByClickWheelAndKeys) {
    windows::DigitList& l = *control<windows::DigitList>(ctl(), "List2_0");
    EXPECT_EQ(l.listIndex(), -1);
    QTest::mouseClick(&l, Qt::LeftButton);
    EXPECT_EQ(l.text(), "0");
    QTest::mouseClick(&l, Qt::LeftButton);
    EXPECT_EQ(l.text(), "1");
    QTest::mouseClick(&l, Qt::RightButton);
    QTest::mouseClick(&l, Qt::RightButton);
    EXPECT_EQ(l.text(), "9");
    QTest::keyClick(&l, Qt::Key_4);
    EXPECT_EQ(l.text(), "4");
    QTest::keyClick(&l, Qt::Key_Down);
    EXPECT_EQ(l.text(), "5");
    // Four mouse clicks and two keys, with one sound for each change.
    EXPECT_EQ(clicks().size(), 6u);
}

TEST_F(Entry, DoubleClickOnTheFrameBackgroundSwitchesFrames) {
    EXPECT_EQ(ctl().frontEntryFrame(), 0);
    EXPECT_TRUE(control<platform::Frame>(ctl(), "Frame1_0")->isVisible());
    // A double-click on a control in the frame does not count.
    QTest::mouseDClick(control<platform::Label>(ctl(), "Label5"), Qt::LeftButton);
    QTest::mouseDClick(control<platform::CommandButton>(ctl(), "Command1_0"), Qt::LeftButton);
    EXPECT_EQ(ctl().frontEntryFrame(), 0);
    QTest::mouseDClick(control<platform::Frame>(ctl(), "Frame1_0"), Qt::LeftButton, {}, QPoint(120, 150));
    EXPECT_EQ(ctl().frontEntryFrame(), 1);
    // EntryFrameIndex holds the frame that was double-clicked, now the one behind, so it is the
    // opposite of frontEntryFrame().
    EXPECT_EQ(ctl().EntryFrameIndex, 0);
    EXPECT_TRUE(control<platform::Frame>(ctl(), "Frame1_1")->isVisible());
    EXPECT_FALSE(control<platform::Frame>(ctl(), "Frame1_0")->isVisible());
    QTest::mouseDClick(control<platform::Frame>(ctl(), "Frame1_1"), Qt::LeftButton, {}, QPoint(5, 100));
    EXPECT_EQ(ctl().frontEntryFrame(), 0);
    EXPECT_EQ(ctl().EntryFrameIndex, 1);
    // An index other than 0 or 1 leaves the front frame as it is.
    ctl().Frame1_DblClick(2);
    EXPECT_EQ(ctl().frontEntryFrame(), 0);
}

TEST_F(Entry, ControlsSitWhereTheOperatorExpectsThem) {
    EXPECT_EQ(ctl().size(), QSize(353, 174));
    EXPECT_EQ(ctl().windowTitle(), QStringLiteral("集中操作盤"));
    // Both frames have the same rectangle, so whichever is in front takes the other's place
    // exactly.
    EXPECT_EQ(control<platform::Frame>(ctl(), "Frame1_0")->geometry(), QRect(2, -4, 133, 175));
    EXPECT_EQ(control<platform::Frame>(ctl(), "Frame1_1")->geometry(), QRect(2, -4, 133, 175));
    EXPECT_EQ(control<windows::DigitList>(ctl(), "List2_3")->geometry(), QRect(45, 61, 31, 21));
    EXPECT_EQ(control<platform::CommandButton>(ctl(), "CommandButton1_0")->geometry(),
              QRect(22, 121, 30, 27));
    EXPECT_EQ(control<platform::CommandButton>(ctl(), "CommandButton1_9")->geometry(), QRect(86, 38, 30, 26));
    EXPECT_EQ(control<platform::CommandButton>(ctl(), "CommandButton1_11")->text(), QStringLiteral("区間"));
    EXPECT_EQ(control<platform::CommandButton>(ctl(), "CommandButton1_10")->faceColor(), 0x0000FFFFu);
    EXPECT_EQ(control<platform::CommandButton>(ctl(), "CommandButton1_5")->faceColor(), 0x00E0E0E0u);
    // The mask cuts the key's corner away but keeps its middle, so a click on the corner does not
    // land on the button.
    EXPECT_FALSE(control<platform::CommandButton>(ctl(), "CommandButton1_5")->mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(control<platform::CommandButton>(ctl(), "CommandButton1_5")->mask().contains(QPoint(15, 13)));
    EXPECT_EQ(control<platform::CommandButton>(ctl(), "Command2_1")->geometry(), QRect(182, 33, 46, 50));
    EXPECT_EQ(control<platform::CheckBox>(ctl(), "Check2")->geometry(), QRect(7, 75, 101, 18));
    // The route lists overlap so that each shows only its digit.
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(control<windows::DigitList>(ctl(), "List2", i)->x() -
                      control<windows::DigitList>(ctl(), "List2", i - 1)->x(),
                  13);
}

// The digit changes on the press; moves and the release that follow must neither step it again nor
// play another sound.
TEST_F(Entry, APressThatDragsChangesTheDigitOnce) {
    windows::DigitList& l = *control<windows::DigitList>(ctl(), "List2_4");
    QWidget* vp = &l;
    // sendEvent delivers at once, so each event has been handled before the next is built. The
    // held buttons are passed separately because the release must report none, while the moves
    // still report the left one.
    auto send = [vp](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(at), vp->mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(vp, &e);
    };
    send(QEvent::MouseButtonPress, QPoint(6, 10), Qt::LeftButton);
    // Down inside the list, then below it and above it, as a hand slips.
    for (QPoint at : {QPoint(6, 15), QPoint(6, 30), QPoint(6, 60), QPoint(8, -20), QPoint(6, 10)}) {
        send(QEvent::MouseMove, at, Qt::LeftButton);
        // A scroll driven by a timer would need the event loop to run, so without this wait the
        // test would pass even if the list had one.
        QTest::qWait(60); // room for the list's own auto-scroll, had it one
    }
    send(QEvent::MouseButtonRelease, QPoint(6, 60), Qt::NoButton);
    EXPECT_EQ(l.text(), "0");
    EXPECT_EQ(clicks().size(), 1u);
}

TEST_F(Entry, EveryDigitShowsInAWindowOfItsOwn) {
    // What the list frame shows along the middle of the digit row: each
    // digit's white window, between frame lines.
    const QImage img = control<platform::Frame>(ctl(), "Frame1_0")->grab().toImage();
    // Collects the widths of unbroken pure white stretches on one pixel row, from left to right,
    // with both end columns included. The row is 10 pixels below the lists' top at y 61, about the
    // middle of their 21 pixels. No list has a selection here; a drawn digit would split its
    // window into shorter runs.
    auto whiteRuns = [&img](int from, int to) {
        std::vector<int> widths;
        const int y = 61 + 10;
        int run = 0;
        for (int x = from; x <= to; ++x) {
            if (img.pixelColor(x, y) == QColor(Qt::white)) {
                ++run;
            } else if (run > 0) {
                widths.push_back(run);
                run = 0;
            }
        }
        // A window that reaches the last column has no frame pixel after it to close its run.
        if (run > 0) widths.push_back(run);
        return widths;
    };
    EXPECT_EQ(whiteRuns(4, 80), (std::vector<int>{11, 11, 11, 11, 11})); // the five route digits
    EXPECT_EQ(whiteRuns(80, 131), (std::vector<int>{13, 13, 13}));       // the three section digits
    // The lists lie 13 pixels apart, so a shown width of 13 leaves no gap or overlap in view: 11
    // white pixels and 2 of frame line.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(control<windows::DigitList>(ctl(), "List2", i)->shownWidth(), 13) << i;
    // Column 19 is where the second list starts: the first stands at x 6 and the next is 13
    // further right.
    EXPECT_EQ(img.pixelColor(6 + 13, 61 + 10), windows::DigitList::FrameColour);
}

TEST_F(Entry, TheFramesSayHowToSwitchAndTheListsHowTheyStart) {
    // Each frame's tooltip must mention the double-click and name the frame it leads to: the list
    // frame names the keypad, and the keypad frame names the digit lists.
    EXPECT_TRUE(
        control<platform::Frame>(ctl(), "Frame1_0")->toolTip().contains(QStringLiteral("ダブルクリック")));
    EXPECT_TRUE(control<platform::Frame>(ctl(), "Frame1_0")->toolTip().contains(QStringLiteral("テンキー")));
    EXPECT_TRUE(
        control<platform::Frame>(ctl(), "Frame1_1")->toolTip().contains(QStringLiteral("ダブルクリック")));
    EXPECT_TRUE(
        control<platform::Frame>(ctl(), "Frame1_1")->toolTip().contains(QStringLiteral("数字リスト")));
    EXPECT_TRUE(control<windows::DigitList>(ctl(), "List2_0")
                    ->toolTip()
                    .contains(QStringLiteral("最初のクリックで0")));
}
