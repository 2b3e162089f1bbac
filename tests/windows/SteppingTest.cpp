/*
 * Drives the panel stop by stop with the console's back and forward buttons and checks the stop
 * name, the fares and the chime commands after each move. The tests write route files, load one
 * through keypadReset with a route and a section, and then call Command2_Click, where 0 goes back
 * and 1 goes forward. Sound settings take effect through opt().store(), so they are stored before
 * the step that should use them. The media service logs its commands, and tests clear that log to
 * look at a single step. Rows count from 0, so row 0 is 停留所1.
 */
#include "NamedControls.h"
#include "ProgramFixture.h"

using namespace testing_support;

class Stepping : public ProgramTest {
  protected:
    // Matches by prefix, so plays with and without a trailing "wait" are both collected, in the
    // order sent.
    std::vector<QString> playsOnS2() {
        std::vector<QString> out;
        for (const QString& c : services->media.commands)
            if (c.startsWith("play MFD-3010S2")) out.push_back(c);
        return out;
    }
    // Searches from the newest command backwards and returns an empty string if nothing was
    // opened.
    QString lastOpen() {
        for (auto it = services->media.commands.rbegin(); it != services->media.commands.rend(); ++it)
            if (it->startsWith("open ")) return *it;
        return {};
    }
};

TEST_F(Stepping, EndsOfTheRouteDoNothingAndPlayNothing) {
    writeRoute("3", makeRoute(3));
    // A chime is configured on purpose: without one, an empty command log would prove nothing
    // about the ends of the route.
    control<platform::TextBox>(opt(), "txtSelectSound_7")->setText(makeSound("step.wav"));
    opt().store();
    keypadReset("3", "1");
    services->media.commands.clear();
    ctl().Command2_Click(0);
    EXPECT_EQ(data().CurrentRow, 0);
    EXPECT_TRUE(services->media.commands.empty());
    ctl().Command2_Click(1);
    ctl().Command2_Click(1);
    EXPECT_EQ(stopName(), QStringLiteral("停留所3"));
    // The two real steps may have sounded the chime, so the log is emptied before the step that
    // must do nothing.
    services->media.commands.clear();
    ctl().Command2_Click(1);
    EXPECT_EQ(data().CurrentRow, 2);
    EXPECT_TRUE(services->media.commands.empty());
}

// Section 5 starts at stop 5, yet stepping back may go below it. The fare in cell 5 follows the
// stop: 100 + 10 * (4 + 5) = 190 at stop 4, down to 160 at stop 1.
TEST_F(Stepping, BackBelowTheSectionDownToRowOne) {
    writeRoute("3", makeRoute(8));
    keypadReset("3", "5");
    for (int expected : {4, 3, 2, 1}) {
        ctl().Command2_Click(0);
        EXPECT_EQ(stopName(), QStringLiteral("停留所%1").arg(expected));
        EXPECT_EQ(cell(5), QString::number(100 + 10 * (expected + 5)));
    }
    ctl().Command2_Click(0);
    EXPECT_EQ(data().CurrentRow, 0);
}

TEST_F(Stepping, ChimeChosenByColumnValue) {
    auto rows = makeRoute(7);
    // The reset lands on the first row, so the first step meets value 1. Values 1, 2 and 3 select
    // the three sounds; 4, 0 and -1 must stay silent.
    const int16_t values[] = {0, 1, 2, 3, 4, 0, -1};
    for (int r = 0; r < 7; ++r)
        rows[static_cast<size_t>(r)].Data[119] = values[r]; // column 120
    writeRoute("9", rows);
    const QString s8 = makeSound("one.wav"), s9 = makeSound("two.mid"), s10 = makeSound("three.WAV");
    control<platform::TextBox>(opt(), "txtSelectSound_8")->setText(s8);
    control<platform::TextBox>(opt(), "txtSelectSound_9")->setText(s9);
    control<platform::TextBox>(opt(), "txtSelectSound_10")->setText(s10);
    // This sound must not be heard in column mode. It is set so that ignoring the mode would show
    // up as a wrong file.
    control<platform::TextBox>(opt(), "txtSelectSound_7")->setText(makeSound("always.wav"));
    control<platform::OptionButton>(opt(), "Option2_1")->setValue(true);
    // The list index counts from 0, so 119 selects column 120, the one filled above.
    control<platform::DropDownList>(opt(), "Combo1")->setListIndex(119);
    opt().store();
    keypadReset("9", "1");
    // One entry for each of the six steps through seven rows. The device type follows the file
    // extension regardless of case: .wav and .WAV give waveaudio, .mid gives sequencer.
    struct Expect {
        QString file; // empty: silent
        QString type;
    } expected[] = {{s8, "waveaudio"}, {s9, "sequencer"}, {s10, "waveaudio"}, {}, {}, {}};
    for (const Expect& e : expected) {
        services->media.commands.clear();
        ctl().Command2_Click(1);
        if (e.file.isEmpty()) {
            EXPECT_TRUE(services->media.commands.empty()) << data().CurrentRow;
        } else {
            EXPECT_EQ(lastOpen(), "open \"" + e.file + "\" type " + e.type + " alias MFD-3010S2 wait");
            EXPECT_EQ(playsOnS2(), std::vector<QString>{"play MFD-3010S2 from 0"});
        }
    }
    EXPECT_EQ(stopName(), QStringLiteral("停留所7")); // the panel moved on silently
}

TEST_F(Stepping, AlwaysModeAndSynchronousPlay) {
    writeRoute("9", makeRoute(4));
    const QString always = makeSound("always.wav");
    control<platform::TextBox>(opt(), "txtSelectSound_7")->setText(always);
    opt().store();
    keypadReset("9", "1");
    services->media.commands.clear();
    ctl().Command2_Click(1);
    // The full sequence matters: the alias is closed before it is opened again, and playback is
    // stopped before it starts from 0.
    EXPECT_EQ(services->media.commands,
              (std::vector<QString>{"close MFD-3010S2",
                                    "open \"" + always + "\" type waveaudio alias MFD-3010S2 wait",
                                    "stop MFD-3010S2", "play MFD-3010S2 from 0"}));
    control<platform::OptionButton>(opt(), "Option6_0")->setValue(true);
    opt().store();
    services->media.commands.clear();
    // With synchronous play the panel changes only after the chime: the name is
    // still the old stop when the play command goes out.
    QString nameAtPlay;
    // Stands in for the media service so that the panel can be inspected at the very moment a
    // command is sent, which a log read afterwards cannot show.
    struct Spy : platform::MediaControl {
        std::function<void(const QString&)> f;
        void sendString(const QString& c) override { f(c); }
    } spy;
    spy.f = [&](const QString& c) {
        // Commands still go to the usual log, so playsOnS2() works for this step too.
        services->media.commands.push_back(c);
        if (c.startsWith("play")) nameAtPlay = stopName();
    };
    platform::Services s;
    s.media = &spy;
    {
        // The scope object lives for this one step only. The spy and the services it refers to are
        // declared outside the braces, so they outlive it.
        platform::ServicesScope scope(s);
        ctl().Command2_Click(1);
    }
    EXPECT_EQ(playsOnS2(), std::vector<QString>{"play MFD-3010S2 from 0 wait"});
    EXPECT_EQ(nameAtPlay, QStringLiteral("停留所2"));
    EXPECT_EQ(stopName(), QStringLiteral("停留所3"));
}

TEST_F(Stepping, ClearBlanksAndLocksThenReleaseShowsTheSameStop) {
    writeRoute("9", makeRoute(6));
    keypadReset("9", "3");
    ctl().Command2_Click(1);
    // Updates the clock first, so that there is a time on display for the clear to blank.
    panel().Timer1_Timer();
    control<platform::CheckBox>(ctl(), "Check1")->setValue(1);
    EXPECT_EQ(stopName(), QString());
    for (int c = 1; c <= 30; ++c)
        EXPECT_EQ(cell(c), QString()) << c;
    EXPECT_FALSE(panel().Timer1->isActive());
    EXPECT_EQ(control<elements::M_Degit>(panel(), "TimeDegit_0")->shownText(), QString());
    EXPECT_EQ(control<elements::M_Degit>(panel(), "TimeDegit_1")->shownText(), QString());
    // The casts give the mixed control types one common type, which the braced list needs.
    for (QWidget* w : {static_cast<QWidget*>(control<platform::Frame>(ctl(), "Frame1_0")),
                       static_cast<QWidget*>(control<platform::Frame>(ctl(), "Frame1_1")),
                       static_cast<QWidget*>(control<platform::CommandButton>(ctl(), "Command2_0")),
                       static_cast<QWidget*>(control<platform::CommandButton>(ctl(), "Command2_1")),
                       static_cast<QWidget*>(control<platform::Frame>(ctl(), "grpM_Tape")),
                       static_cast<QWidget*>(control<platform::Frame>(ctl(), "Frame6"))})
        EXPECT_FALSE(w->isEnabled());
    EXPECT_FALSE(control<platform::CommandButton>(ctl(), "Command1_0")
                     ->isEnabled()); // Reset sits in the disabled frame
    EXPECT_FALSE(control<platform::CheckBox>(ctl(), "Check2")->isEnabled());
    EXPECT_FALSE(control<platform::HScrollBar>(ctl(), "HScroll1_0")->isEnabled());
    // The clear box itself must stay enabled, as it is also what releases the lock.
    EXPECT_TRUE(control<platform::CheckBox>(ctl(), "Check1")->isEnabled());
    EXPECT_TRUE(control<platform::CommandButton>(ctl(), "Command4")->isEnabled());
    EXPECT_TRUE(control<platform::OptionButton>(ctl(), "Option4_1")->isEnabled());
    // Clearing blanks the fares but leaves the ticket numbers in place.
    EXPECT_EQ(control<platform::Label>(panel(), "lblSeiriNum_5")->text(), QStringLiteral("５"));

    control<platform::CheckBox>(ctl(), "Check1")->setValue(0);
    EXPECT_EQ(stopName(), QStringLiteral("停留所4"));
    EXPECT_EQ(cell(1), QString()); // below the section: the empty value, blank
    // The step before the clear led from stop 3 to stop 4, so cell 3 shows 100 + 10 * (4 + 3) =
    // 170 again.
    EXPECT_EQ(cell(3), QString::number(100 + 10 * (4 + 3)));
    EXPECT_TRUE(panel().Timer1->isActive());
    EXPECT_TRUE(control<platform::CommandButton>(ctl(), "Command2_1")->isEnabled());
    EXPECT_TRUE(program->tape().SpeechAvailable());
    EXPECT_TRUE(
        control<platform::Frame>(ctl(), "grpM_Tape")->isEnabled()); // exactly when speech is available
    // The clock digits are checked after another tick, which writes the time anew.
    panel().Timer1_Timer();
    EXPECT_EQ(control<elements::M_Degit>(panel(), "TimeDegit_1")->shownText(), QStringLiteral("05"));
}

TEST_F(Stepping, ARefusedFileLeavesTheRouteOnScreenSteppingAsLoaded) {
    writeRoute("3", makeRoute(5));
    writeFile("30.hy3", model::Hy3Format::write(makeRoute(302))); // more records than the table holds
    writeFile("31.hy3", model::Hy3Format::write(makeRoute(1)));   // one stop: no section fits
    keypadReset("3", "3");
    for (const char* refused : {"30", "31"}) {
        // Adds the file number to any failure message, as both files run through the same checks.
        SCOPED_TRACE(refused);
        keypadReset(refused, "1");
        ASSERT_EQ(services->messages.shown.size(), 1u);
        // Emptied so that the next file's single message is again counted from zero.
        services->messages.shown.clear();
        // The row count now belongs to the refused file, while the rows on screen are still the
        // old five. Stepping must not rely on it: a limit of 302 would let four steps from row 2
        // run on to row 6, and a limit of 1 would block them.
        EXPECT_EQ(data().RowCount, std::string(refused) == "30" ? 302 : 1); // stored as the file says
        // Forward walks to the loaded route's last stop and no further.
        for (int i = 0; i < 4; ++i)
            ctl().Command2_Click(1);
        // Two of the four steps reach row 4 from row 2; the other two must change nothing.
        EXPECT_EQ(data().CurrentRow, 4);
        EXPECT_EQ(stopName(), QStringLiteral("停留所5"));
        EXPECT_EQ(cell(3), QString::number(100 + 10 * (5 + 3)));
        ctl().Command2_Click(0);
        EXPECT_EQ(stopName(), QStringLiteral("停留所4"));
        // This second step back returns to stop 3, so the next file starts from the same place.
        ctl().Command2_Click(0);
    }
}
