/*
 * Records an operator's clicks to a trip file, plays trip files back and compares what the panel
 * shows, what goes to media and speech, and when each action starts. Time comes from a fake clock
 * that the tests push forward themselves: before each click while recording, and from the player's
 * wait hook while replaying. The hook has to be set before play(), which returns with the replay
 * still to run; turning the Qt event loop then carries it on until the player is no longer active.
 * Other tests write trip files by hand to check the countdown, refusals and stopping, or work the
 * console's menu.
 */
#include "NamedControls.h"
#include "ProgramFixture.h"
#include "platform/QtDialogs.h"
#include "platform/core/Cp932.h"
#include "windows/ConsoleActions.h"
#include "windows/PanelMenu.h"
#include "windows/TripPlayer.h"
#include "windows/TripRecorder.h"

#include <QCoreApplication>
#include <QFile>
#include <cmath>

using namespace testing_support;
using windows::TripPlayer;

namespace {

// What the panel shows after an action.
struct Shown {
    QString name;
    int16_t row;
    QString cells; // fare cells 1-3
    int cleared;
    int backlight;
    // Compares every field, so one EXPECT_EQ covers the name, row, fares, cleared state and
    // backlight together.
    friend bool operator==(const Shown&, const Shown&) = default;
    // Lets a failed comparison print both states in readable form.
    friend std::ostream& operator<<(std::ostream& o, const Shown& s) {
        return o << s.name.toStdString() << " row " << s.row << " [" << s.cells.toStdString() << "] cleared "
                 << s.cleared << " light " << s.backlight;
    }
};

// Gives each test route 5 with eight stops, an announcement file for it and a trip path in the
// temporary folder. The fixture's services outlive a restart of the program, so their logs can be
// compared across two programs.
class Trip : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        writeRoute("5", makeRoute(8));
        writeFile(QStringLiteral("5tp.csv"), platform::Cp932::encode(QStringLiteral(
                                                 "次は停留所2です,1,1\r\n停留所3に止まります,0,2\r\n")));
        configure();
        tripPath = services->dir.filePath(QStringLiteral("trip.txt"));
    }
    // The same options for the recording and the replay: chimes on every channel.
    void configure() {
        control<platform::TextBox>(opt(), "Text2_0")->setText(fareDir);
        control<platform::TextBox>(opt(), "Text2_1")->setText(fareDir);
        opt().store();
        // Index 2 is not in the list, so that box keeps what it had. The others each get a file of
        // their own, such as s3.wav for index 3.
        for (int i : {0, 1, 3, 4, 5, 6, 7})
            control<platform::TextBox>(opt(), "txtSelectSound", static_cast<size_t>(i))
                ->setText(makeSound(QStringLiteral("s%1.wav").arg(i)));
        opt().store();
    }
    // Moves the fake clock on to a moment (ms on its monotonic scale).
    void moveTo(double ms) {
        FakeClock& c = services->clock;
        // The clock never runs backwards: a moment that has already passed, for instance during a
        // reset's pause, leaves it as it is.
        if (ms <= c.mono) return;
        // The wall clock moves by the same distance as the monotonic one, rounded to a whole
        // millisecond. From 10000 to 10500 both gain 500.
        c.current = c.current.addMSecs(static_cast<qint64>(std::llround(ms - c.mono)));
        c.mono = ms;
    }
    Shown shown() {
        QString cells;
        // The bar after each cell keeps empty cells in their places: a fare of 170 alone in cell 1
        // gives "170|||", and in cell 2 "|170||".
        for (int c = 1; c <= 3; ++c)
            cells += cell(c) + QStringLiteral("|");
        return {stopName(), data().CurrentRow, cells, control<platform::CheckBox>(ctl(), "Check1")->value(),
                ctl().backlightState()};
    }
    // A fresh program with the same options, nothing recorded yet.
    void restart() {
        // The old program is destroyed before the new one is built; assigning the new one directly
        // would have both alive for a while.
        program.reset();
        program = std::make_unique<windows::Program>();
        program->start();
        configure();
        // Cleared after the setup, so the logs hold only what the coming replay causes.
        services->media.commands.clear();
        services->speech.calls.clear();
    }
    // Runs the replay to its end, the fake clock moving between actions.
    std::vector<Shown> replay(bool countdown, std::vector<double>* countdownAt = nullptr) {
        TripPlayer& player = program->player();
        std::vector<Shown> seen;
        // Instead of really waiting, the player has the clock jump to the moment the next action
        // is due.
        player.setWaitHook([this](double due) { moveTo(due); });
        player.onActionDone = [&](size_t) { seen.push_back(shown()); };
        // Replaces an earlier countdown handler only when the caller asks for the times.
        if (countdownAt) player.onCountdown = [&](int) { countdownAt->push_back(services->clock.mono); };
        EXPECT_TRUE(player.play(tripPath, countdown)) << services->messages.lastText().toStdString();
        // The limit on turns makes a replay that never ends fail at the check below instead of
        // hanging the test.
        for (int turns = 0; player.active() && turns < 100000; ++turns)
            QCoreApplication::processEvents();
        EXPECT_FALSE(player.active());
        return seen;
    }
    // Empty pieces are dropped, so the newline that ends the file does not count as a line and
    // last() is the last written one.
    QStringList fileLines() {
        QFile f(tripPath);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Truncates, so a shorter trip leaves nothing of a longer one before it. The file is closed on
    // return, before the player reads it.
    void writeTrip(const QByteArray& text) {
        QFile f(tripPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    QString tripPath;
};

TEST_F(Trip, AReplayShowsTheSameStopsAndSendsTheSameCommandsAtTheRecordedTimes) {
    // The operator's run, recorded.
    moveTo(10000);
    // Recording starts with the clock at 10000, so times counted from the clock's zero instead of
    // from the start of the recording would show up in the file.
    ASSERT_TRUE(program->recorder().startTo(tripPath));
    EXPECT_TRUE(ctl().windowTitle().contains(QStringLiteral("記録中")));
    const double t0 = services->clock.mono;
    struct Step {
        int atMs;
        std::function<void()> act;
    };
    // Times count from the start of the recording. The step after the reset must lie beyond its
    // lamp test (2000 + 3000 = 5000), because moveTo() cannot go back; hence 6000.
    const std::vector<Step> run = {
        {500, [&] { control<platform::CommandButton>(ctl(), "CommandButton1_10")->click(); }}, // 系統
        {800, [&] { control<platform::CommandButton>(ctl(), "CommandButton1_5")->click(); }},
        {1100, [&] { control<platform::CommandButton>(ctl(), "CommandButton1_11")->click(); }}, // 区間
        {1300, [&] { control<platform::CommandButton>(ctl(), "CommandButton1_1")->click(); }},
        {2000,
         [&] {
             control<platform::CommandButton>(ctl(), "Command1_1")->click();
         }}, // リセット: three seconds of lamp test
        {6000, [&] { control<platform::CommandButton>(ctl(), "Command2_1")->click(); }},
        {8250, [&] { control<platform::CommandButton>(ctl(), "cmdTapeNext")->click(); }}, // speaks and steps
        {9000, [&] { control<platform::CheckBox>(ctl(), "Check2")->button()->click(); }},
        {10000, [&] { control<platform::CommandButton>(ctl(), "Command2_1")->click(); }},
        {11000, [&] { control<platform::CommandButton>(ctl(), "cmdTapeNext")->click(); }},
        {11500, [&] { control<platform::CommandButton>(ctl(), "cmdTapeStop")->click(); }},
        {12000, [&] { control<platform::CheckBox>(ctl(), "Check1")->button()->click(); }},
        {13000, [&] { control<platform::CheckBox>(ctl(), "Check1")->button()->click(); }},
        {13500, [&] { control<platform::OptionButton>(ctl(), "Option4_2")->button()->click(); }},
        {14000, [&] { control<platform::CommandButton>(ctl(), "Command2_0")->click(); }},
        {15000, [&] { control<windows::DigitList>(ctl(), "List3_2")->step(1); }},
        {15100, [&] { control<platform::CommandButton>(ctl(), "cmdTapeBack")->click(); }},
    };
    std::vector<Shown> original;
    for (const Step& s : run) {
        moveTo(t0 + s.atMs);
        s.act();
        original.push_back(shown());
    }
    // Copies, since restart() empties these logs before the replay fills them again.
    const std::vector<QString> originalMedia = services->media.commands;
    const std::vector<QString> originalSpeech = services->speech.calls;
    // Sets the time that the closing comment line of the file must carry, 00:16.000.
    moveTo(t0 + 16000);
    program->recorder().stop();
    EXPECT_FALSE(ctl().windowTitle().contains(QStringLiteral("記録中")));
    EXPECT_TRUE(services->messages.lastText().contains(QStringLiteral("操作記録を保存しました")));

    // What the file says, line by line after its comments.
    QStringList actions;
    for (const QString& l : fileLines())
        if (!l.startsWith(QLatin1Char('#'))) actions << l;
    // The first two lines are the starting state, noted before any click; the 17 clicks follow.
    // One check box gives "clear" when set and "release" when unset. Digit lists are numbered from
    // 1 in the file, so List3_2 is section list 3.
    const QStringList expected = {
        "00:00.000  backlight off", "00:00.000  latenight off", "00:00.500  key route",
        "00:00.800  key 5",         "00:01.100  key section",   "00:01.300  key 1",
        "00:02.000  reset 5 1",     "00:06.000  forward",       "00:08.250  announce next",
        "00:09.000  latenight on",  "00:10.000  forward",       "00:11.000  announce next",
        "00:11.500  announce stop", "00:12.000  clear",         "00:13.000  release",
        "00:13.500  backlight on2", "00:14.000  back",          "00:15.000  digit section 3 0",
        "00:15.100  announce back",
    };
    EXPECT_EQ(actions, expected);
    EXPECT_EQ(fileLines().last(), QStringLiteral("# 記録停止 00:16.000"));

    // Played back in a fresh program: the same stops, chimes and speech.
    restart();
    const std::vector<Shown> replayed = replay(false);
    ASSERT_EQ(replayed.size(), original.size() + 2); // the two lines of the starting state come first
    for (size_t i = 0; i < original.size(); ++i)
        EXPECT_EQ(replayed[i + 2], original[i]) << "action " << i;
    // Compares the whole sequences, so a missing, extra or reordered chime or utterance fails, not
    // just a wrong one.
    EXPECT_EQ(services->media.commands, originalMedia);
    EXPECT_EQ(services->speech.calls, originalSpeech);
    // Each action began at its recorded time, the one after the reset's
    // three-second pause included.
    const auto& timings = program->player().timings();
    ASSERT_EQ(timings.size(), original.size() + 2);
    for (const TripPlayer::Timing& t : timings) {
        // An action may not start early, and may be at most 20 ms late.
        EXPECT_GE(t.lateMs(), 0.0) << "line " << t.line;
        EXPECT_LE(t.lateMs(), 20.0) << "line " << t.line;
    }
    // Index 7 is the first "forward": two lines of starting state, four keys and the reset come
    // before it.
    EXPECT_EQ(timings[7].dueMs, 6000);
    EXPECT_DOUBLE_EQ(timings[7].startedMs, 6000.0);
}

TEST_F(Trip, ACountdownOfThreeSecondsComesBeforeTheFirstAction) {
    writeTrip("0:00.000 reset 5 1\n0:05.000 forward\n");
    const double start = services->clock.mono;
    std::vector<double> countdownAt;
    std::vector<int> numbers;
    program->player().onCountdown = [&](int n) { numbers.push_back(n); };
    // (replay() replaces onCountdown with its own recorder of times.)
    std::vector<Shown> seen = replay(true, &countdownAt);
    // Four calls for a three-second countdown: 3, 2, 1 and the closing 0, at 0, 1000, 2000 and
    // 3000 ms after the start.
    ASSERT_EQ(countdownAt.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(countdownAt[i], start + 1000.0 * static_cast<double>(i));
    const auto& timings = program->player().timings();
    ASSERT_EQ(timings.size(), 2u);
    // Action times count from the end of the countdown, so the first action starts at 0 although
    // the clock has already moved on three seconds.
    EXPECT_DOUBLE_EQ(timings[0].startedMs, 0.0);
    EXPECT_DOUBLE_EQ(timings[1].startedMs, 5000.0);
    // The reset shows the first stop and the single forward leads to the second.
    EXPECT_EQ(seen.back().name, QStringLiteral("停留所2"));
    EXPECT_EQ(program->player().countdownShown(), 0);
}

TEST_F(Trip, TheCountdownShowsThreeTwoOne) {
    writeTrip("0:00.000 forward\n");
    TripPlayer& player = program->player();
    std::vector<int> shownNumbers;
    player.setWaitHook([this](double due) { moveTo(due); });
    // Checks that the player already reports the number when the handler is called; if not, -99
    // goes into the list and spoils the comparison below.
    player.onCountdown = [&](int n) { shownNumbers.push_back(player.countdownShown() == n ? n : -99); };
    ASSERT_TRUE(player.play(tripPath, true));
    // The title carries the playing mark as soon as play() returns, before any event has been
    // handled.
    EXPECT_TRUE(ctl().windowTitle().contains(QStringLiteral("再生中")));
    for (int turns = 0; player.active() && turns < 10000; ++turns)
        QCoreApplication::processEvents();
    EXPECT_EQ(shownNumbers, (std::vector<int>{3, 2, 1, 0}));
    EXPECT_FALSE(ctl().windowTitle().contains(QStringLiteral("再生中")));
}

TEST_F(Trip, ABadTripFileIsRefusedWithItsLineBeforeAnythingPlays) {
    struct Case {
        QByteArray text;
        const char* says;
    } cases[] = {
        {"0:00.000 reset 5 1\n0:03.000 forward\n0:04.000 fly\n", "3 行目：「fly」という操作はありません"},
        {"0:00.000 reset 5 1\n0:03.000 forward\n# then another route\n0:09.000 reset 9 1\n",
         "4 行目：系統「9」の運賃データがありません"},
        {"0:05.000 reset 5 1\n0:03.000 forward\n", "2 行目：時刻が前の行（1 行目）より前です"},
        {"# empty\n", "操作が一行もありません"},
    };
    for (const Case& c : cases) {
        writeTrip(c.text);
        // Emptied for each case, so the count below proves that a refusal shows exactly one
        // message.
        services->messages.shown.clear();
        EXPECT_FALSE(program->player().play(tripPath, true));
        ASSERT_EQ(services->messages.shown.size(), 1u);
        const QString text = services->messages.lastText();
        EXPECT_TRUE(text.contains(QStringLiteral("この操作記録は再生できません"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(tripPath))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.says))) << text.toStdString();
        EXPECT_FALSE(program->player().active());
        // Gives anything that play() might have queued a chance to run before the checks that
        // nothing happened.
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
        // Nothing was played: no reset, no chime.
        EXPECT_TRUE(services->media.commands.empty());
        EXPECT_EQ(data().RouteNumber, QString());
    }
    // A file that does not exist is refused with a message as well.
    EXPECT_FALSE(program->player().play(services->dir.filePath(QStringLiteral("none.txt")), false));
    EXPECT_TRUE(services->messages.lastText().contains(QStringLiteral("再生できません")));
}

TEST_F(Trip, AReplayWorksTheControlsAsAClickWouldAndStopsWhenTold) {
    // Stepping and the clear before any reset: their buttons are disabled, so nothing.
    writeTrip("0:00.000 forward\n0:00.500 clear\n0:01.000 reset 5 1\n0:05.000 forward\n0:06.000 forward\n"
              "0:07.000 forward\n");
    TripPlayer& player = program->player();
    player.setWaitHook([this](double due) { moveTo(due); });
    std::vector<size_t> done;
    player.onActionDone = [&](size_t i) {
        done.push_back(i);
        // Stops from inside the player's own callback, after the fifth action; the sixth, at 7
        // seconds, must not follow.
        if (i == 4) player.stop();
    };
    ASSERT_TRUE(player.play(tripPath, false));
    // Runs a fixed number of turns without asking whether the player is active, so an action that
    // outlived the stop would be seen.
    for (int turns = 0; turns < 1000; ++turns)
        QCoreApplication::processEvents();
    // The forward and the clear before the reset still count as done, though their disabled
    // buttons did nothing.
    EXPECT_EQ(done, (std::vector<size_t>{0, 1, 2, 3, 4}));
    EXPECT_FALSE(player.active());
    EXPECT_EQ(control<platform::CheckBox>(ctl(), "Check1")->value(), 0);
    // From the first stop, the forwards at 5 and 6 seconds lead to the third; the one at 7 would
    // have shown the fourth.
    EXPECT_EQ(stopName(), QStringLiteral("停留所3"));
}

TEST_F(Trip, RecordingWritesEachActionAtOnceAndNotesResetsWithoutData) {
    // Without a path given, the recorder makes its own file in the trips folder, named after the
    // clock's time.
    program->recorder().start();
    const QString path = program->recorder().path();
    EXPECT_TRUE(path.startsWith(services->dir.path() + QStringLiteral("/trips/trip-20261220-0905")));
    ASSERT_TRUE(program->recorder().recording());
    ctl().resetRoute(QString(), QString()); // not a click: not an operator action
    control<platform::CommandButton>(ctl(), "CommandButton1_10")->click();
    control<platform::CommandButton>(ctl(), "CommandButton1_9")->click();
    control<platform::CommandButton>(ctl(), "Command1_1")->click(); // route 9 has no fare data
    control<windows::DigitList>(ctl(), "List2_0")->setListIndex(3);
    control<windows::DigitList>(ctl(), "List2_0")->setListIndex(-1); // nobody's hand empties a list
    // Already on disk while the recording runs.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 4);
    // Only the end of the file is compared. The digit line being last shows that emptying the list
    // wrote nothing, and all times are zero because the clock has not moved.
    EXPECT_EQ(lines.mid(lines.size() - 4),
              (QStringList{"00:00.000  key route", "00:00.000  key 9",
                           "# 00:00.000  reset 9 -  （運賃データがなかったため再生しません）",
                           "00:00.000  digit route 1 3"}));
    program->recorder().stop(false);
    // The file plays: the noted reset is a comment.
    const model::Trip trip = model::parseTrip([&] {
        QFile g(path);
        g.open(QIODevice::ReadOnly);
        return g.readAll();
    }());
    // Two lines of starting state, two keys and the digit.
    EXPECT_EQ(trip.entries.size(), 5u);
}

TEST_F(Trip, WhatAReplayPressesIsRecordedAsThatActionWhenTheOperatorPressesIt) {
    // The recorder and the player read the same table: pressing a row's control
    // notes the very action a replay presses that control for.
    program->recorder().start();
    const QString path = program->recorder().path();
    ASSERT_TRUE(program->recorder().recording());
    std::vector<model::TripAction> pressed;
    for (const windows::ConsoleAction& row : windows::consoleActions()) {
        // Rows that no replay presses, or that have no control to press, have nothing to compare.
        if (!row.replayed || !row.control) continue;
        QAbstractButton* b = row.control(ctl(), row.index);
        ASSERT_NE(b, nullptr) << row.what.toStdString();
        if (!b->isEnabled()) continue; // a click does nothing there, nor is anything noted
        b->click();
        // A key is told apart by its index, so that goes into the action; for the others the kind
        // is enough.
        pressed.push_back(*row.replayed == model::TripAction::Kind::Key
                              ? model::TripAction::key(row.index)
                              : model::TripAction::simple(*row.replayed));
    }
    program->recorder().stop(false);
    const model::Trip trip = model::parseTrip([&] {
        QFile g(path);
        g.open(QIODevice::ReadOnly);
        return g.readAll();
    }());
    // Without this, a console with every button disabled would pass the comparison with nothing
    // pressed.
    ASSERT_FALSE(pressed.empty());
    // In order; a keypad key may also set a digit list, which is noted as well.
    size_t at = 0;
    // Looks for the pressed actions in order and passes over other entries. With key 5 and clear
    // pressed, a file of backlight, key 5, digit, clear brings the count to 2. A missing action
    // holds the count at its index, which the failure message shows.
    for (const model::TripEntry& e : trip.entries)
        if (at < pressed.size() && e.action.kind == pressed[at].kind && e.action.index == pressed[at].index)
            ++at;
    EXPECT_EQ(at, pressed.size()) << "the first action not noted: " << at;
}

TEST_F(Trip, TheConsoleMenuRecordsAndPlays) {
    auto* menu = ctl().findChild<windows::ConsoleMenu*>();
    ASSERT_NE(menu, nullptr);
    menu->startRecordingAction()->trigger();
    ASSERT_TRUE(program->recorder().recording());
    // Brings the menu's enabled states up to date with the recorder before they are checked.
    menu->sync();
    EXPECT_FALSE(menu->startRecordingAction()->isEnabled());
    EXPECT_TRUE(menu->stopRecordingAction()->isEnabled());
    // Puts a reset of route 5 into the recording, so there is something to play later.
    keypadReset("5", "1");
    menu->stopRecordingAction()->trigger();
    EXPECT_FALSE(program->recorder().recording());

    menu->countdownAction()->trigger();
    EXPECT_TRUE(program->viewPrefs().countdown);
    // 再生... asks for the file, in the recordings' folder.
    services->dialogs.fileAnswers.push_back(program->recorder().path());
    program->player().setWaitHook([this](double due) { moveTo(due); });
    menu->playAction()->trigger();
    EXPECT_EQ(services->dialogs.lastTitle, QStringLiteral("再生する操作記録"));
    // Recordings (.txt) and timetable rides (.trip) are both listed.
    EXPECT_EQ(platform::QtResourceDialogs::qtFilter(services->dialogs.lastFilter),
              QStringLiteral("操作記録 (*.txt *.trip);;すべてのファイル (*)"));
    EXPECT_TRUE(program->player().active());
    EXPECT_EQ(program->player().countdownShown(), 0); // the 3 shows at the first turn
    menu->sync();
    EXPECT_FALSE(menu->playAction()->isEnabled());
    // Stopped before any turn of the event loop, so neither the countdown nor an action has begun.
    menu->stopPlayingAction()->trigger();
    EXPECT_FALSE(program->player().active());
}

} // namespace
