#include "NamedControls.h"
#include "ProgramFixture.h"
#include "platform/core/Cp932.h"

using namespace testing_support;

// Gives the tests route 5 with six stops and four chime files. Sound flags 1, 2 and 3 lead to
// pre4.wav, pre5.wav and pre6.wav; pre3.wav is the one used before every next announcement in that
// mode.
class Announcement : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // The fare folder has to be stored before a test resets to a route, as the route and
        // announcement files are looked up there.
        control<platform::TextBox>(opt(), "Text2_1")->setText(fareDir);
        opt().store();
        writeRoute("5", makeRoute(6));
        for (int i = 3; i <= 6; ++i)
            control<platform::TextBox>(opt(), "txtSelectSound", static_cast<size_t>(i))
                ->setText(makeSound(QStringLiteral("pre%1.wav").arg(i)));
        opt().store();
    }
    // Writes the file as CP932 under the route's name plus tp.csv, so route 5 reads 5tp.csv. It is
    // read at the reset, so call this before keypadReset.
    void writeAnnouncements(const QString& route, const char* utf8) {
        writeFile(route + QStringLiteral("tp.csv"), platform::Cp932::encode(QString::fromUtf8(utf8)));
    }
    // The chime files opened, by channel, in order: "S3:pre4.wav".
    std::vector<QString> chimes() {
        std::vector<QString> out;
        for (const QString& c : services->media.commands) {
            if (!c.startsWith(QStringLiteral("open "))) continue;
            // Takes the text between the first pair of quotes and keeps what follows its last
            // slash.
            const QString file = c.section(QLatin1Char('"'), 1, 1).section(QLatin1Char('/'), -1);
            // The channel is cut by position: the first two of the command's last seven
            // characters. A change to the end of the open command would break this.
            out.push_back(c.right(7).left(2) + QStringLiteral(":") + file);
        }
        return out;
    }
    // Drops what loading and storing recorded, so that a test sees the results of its own presses.
    // The readings and the engine's status value are left alone.
    void clearRecords() {
        services->media.commands.clear();
        services->speech.spoken.clear();
        services->speech.calls.clear();
    }
    std::vector<QString>& spoken() { return services->speech.spoken; }
};

TEST_F(Announcement, GroupFollowsSpeechAndTheLoad) {
    EXPECT_EQ(control<platform::Frame>(ctl(), "grpM_Tape")->caption(), QStringLiteral("音合使用可"));
    EXPECT_TRUE(control<platform::Frame>(ctl(), "grpM_Tape")->isEnabled());
    // The group is enabled by speech alone, but its buttons wait for a list.
    EXPECT_FALSE(control<platform::CommandButton>(ctl(), "cmdTapeNext")
                     ->isEnabled()); // until a route's announcements are loaded
    writeAnnouncements("5", "一,0,0\r\n二,0,0\r\n");
    keypadReset("5", "1");
    EXPECT_EQ(program->tape().GetAnnounceCount(), 2);
    for (auto* b : {control<platform::CommandButton>(ctl(), "cmdTapeBack"),
                    control<platform::CommandButton>(ctl(), "cmdTapeNext"),
                    control<platform::CommandButton>(ctl(), "cmdTapeStop"),
                    control<platform::CommandButton>(ctl(), "cmdTapeSet")})
        EXPECT_TRUE(b->isEnabled());
    // A route without a file disables the group; the list stays.
    writeRoute("6", makeRoute(3));
    keypadReset("6", "1");
    EXPECT_FALSE(control<platform::Frame>(ctl(), "grpM_Tape")->isEnabled());
    // The two records of route 5 are still held although the group is off.
    EXPECT_EQ(program->tape().GetAnnounceCount(), 2);
    // Loading another route's file replaces the list.
    writeAnnouncements("6", "a,0,0\r\nb,0,0\r\nc,0,0\r\n");
    keypadReset("6", "1");
    EXPECT_TRUE(control<platform::Frame>(ctl(), "grpM_Tape")->isEnabled());
    EXPECT_EQ(program->tape().GetAnnounceCount(), 3);
}

TEST_F(Announcement, TheRoutesAndTheUsersReadingsReachTheVoiceAtTheReset) {
    writeAnnouncements("5", "次は、桜橋です,0,0\r\n");
    // The route's readings are UTF-8 with a byte order mark and the user's are CP932, so both
    // encodings are covered. The hiragana in them must reach the voice as katakana, and the line
    // starting with # must be left out.
    writeFile("5yomi.csv", QStringLiteral("\xFEFF桜橋,さくらはし\r\n").toUtf8());
    writeFile("yomi.csv", platform::Cp932::encode(
                              QStringLiteral("# 自分のよみ\r\n桜橋,オウキョウ\r\n緑町,みどりちょう\r\n")));
    keypadReset("5", "1");
    using Readings = std::vector<std::pair<QString, QString>>;
    // The route's first: for the same text its reading wins.
    EXPECT_EQ(services->speech.readings,
              (Readings{{QStringLiteral("桜橋"), QStringLiteral("サクラハシ")},
                        {QStringLiteral("桜橋"), QStringLiteral("オウキョウ")},
                        {QStringLiteral("緑町"), QStringLiteral("ミドリチョウ")}}));
    // Another route without its own file keeps only the user's names.
    writeRoute("6", makeRoute(3));
    // The reset replaces the readings instead of adding to them: さくらはし from route 5 must be gone.
    keypadReset("6", "1");
    EXPECT_EQ(services->speech.readings,
              (Readings{{QStringLiteral("桜橋"), QStringLiteral("オウキョウ")},
                        {QStringLiteral("緑町"), QStringLiteral("ミドリチョウ")}}));
}

TEST_F(Announcement, StepsSpeakWithTheirChimes) {
    // The quoted second record holds a comma, which must stay in the text and not split the line
    // into more fields.
    writeAnnouncements("5", "次は、本町です,0,1\r\n\"ご乗車, ありがとうございます\",0,0\r\n三番目,0,4\r\n");
    keypadReset("5", "1");
    control<platform::OptionButton>(opt(), "Option2_3")
        ->setValue(true); // the chime by each record's sound flag
    opt().store();
    clearRecords();
    // 戻し right after the load speaks nothing and leaves the index at 1.
    ctl().cmdTapeBack_Click();
    EXPECT_TRUE(spoken().empty());
    EXPECT_EQ(program->tape().GetAnnounceIndex(), 1);
    // The load leaves the index at 1, so the first press goes on to record 2 and speaks that.
    ctl().cmdTapeNext_Click();
    EXPECT_EQ(spoken(), std::vector<QString>{QStringLiteral("ご乗車, ありがとうございます")});
    EXPECT_TRUE(chimes().empty()); // sound flag 0: no chime, still spoken
    clearRecords();
    // Back to record 1, whose sound flag 1 picks pre4.wav.
    ctl().cmdTapeBack_Click();
    EXPECT_EQ(spoken(), std::vector<QString>{QStringLiteral("次は、本町です")});
    EXPECT_EQ(chimes(), std::vector<QString>{QStringLiteral("S2:pre4.wav")}); // back plays on S2
    EXPECT_EQ(services->speech.calls.front(), QStringLiteral("stop"));        // each speech cuts the last
    clearRecords();
    // From record 1 the presses reach records 2 and 3, and the third finds no further record, so
    // two texts are spoken and the index stays at 3.
    ctl().cmdTapeNext_Click();
    ctl().cmdTapeNext_Click(); // flag 4: no chime
    ctl().cmdTapeNext_Click(); // past the end: nothing
    EXPECT_EQ(spoken(), (std::vector<QString>{QStringLiteral("ご乗車, ありがとうございます"),
                                              QStringLiteral("三番目")}));
    EXPECT_EQ(program->tape().GetAnnounceIndex(), 3);
    EXPECT_TRUE(chimes().empty());
}

TEST_F(Announcement, AlwaysModeChimeIsForNextOnlyAndSyncWaits) {
    writeAnnouncements("5", "一,0,2\r\n二,0,3\r\n");
    keypadReset("5", "1");
    control<platform::OptionButton>(opt(), "Option2_2")
        ->setValue(true); // always the one sound before an announcement
    control<platform::OptionButton>(opt(), "Option7_0")->setValue(true); // synchronous
    opt().store();
    clearRecords();
    ctl().cmdTapeNext_Click();
    ctl().cmdTapeNext_Click();
    ctl().cmdTapeBack_Click();
    // The second press is already at the end of the two records, yet its chime plays again. Back
    // ignores the one-sound mode and goes by the flag of record 1, which is 2, hence pre5.wav.
    EXPECT_EQ(chimes(), (std::vector<QString>{QStringLiteral("S3:pre3.wav"), QStringLiteral("S3:pre3.wav"),
                                              QStringLiteral("S2:pre5.wav")}));
    // The search compares whole commands, so the ending wait tells the synchronous play from the
    // plain one expected further down.
    EXPECT_TRUE(std::find(services->media.commands.begin(), services->media.commands.end(),
                          QStringLiteral("play MFD-3010S3 from 0 wait")) != services->media.commands.end());
    control<platform::OptionButton>(opt(), "Option2_3")->setValue(true);
    control<platform::OptionButton>(opt(), "Option7_1")->setValue(true);
    opt().store();
    clearRecords();
    // The last back left the index at 1, so this arrives at record 2, whose flag 3 gives pre6.wav.
    ctl().cmdTapeNext_Click();
    EXPECT_EQ(chimes(), std::vector<QString>{QStringLiteral("S3:pre6.wav")});
    EXPECT_TRUE(std::find(services->media.commands.begin(), services->media.commands.end(),
                          QStringLiteral("play MFD-3010S3 from 0")) != services->media.commands.end());
}

TEST_F(Announcement, MarkedAnnouncementsStepTheDisplay) {
    writeAnnouncements("5", "一,1,0\r\n二,0,0\r\n三,1,0\r\n");
    keypadReset("5", "1");
    // Next uses the step flag of the record it leaves: record 1 moves the display to row 1, record
    // 2 leaves it there and record 3 moves it to row 2.
    ctl().cmdTapeNext_Click();
    EXPECT_EQ(data().CurrentRow, 1); // record 1 steps forward
    ctl().cmdTapeNext_Click();
    EXPECT_EQ(data().CurrentRow, 1);
    ctl().cmdTapeNext_Click();
    EXPECT_EQ(data().CurrentRow, 2);
    // At the end of the list the last record's flag steps again on every press.
    ctl().cmdTapeNext_Click();
    ctl().cmdTapeNext_Click();
    EXPECT_EQ(data().CurrentRow, 4);
    // Rows count from 0, so row 4 shows the fifth stop.
    EXPECT_EQ(stopName(), QStringLiteral("停留所5"));
    // Back uses the flag of the record it arrives at, so passing between two records moves the
    // display by the same flag in both directions.
    ctl().cmdTapeBack_Click(); // record 2: no step
    EXPECT_EQ(data().CurrentRow, 4);
    ctl().cmdTapeBack_Click(); // record 1: steps back
    EXPECT_EQ(data().CurrentRow, 3);
}

TEST_F(Announcement, BadRecordKeepsWhatWasReadAndDisablesTheGroup) {
    writeAnnouncements("5", "一,0,0\r\n二,x,0\r\n三,0,0\r\n");
    keypadReset("5", "1");
    EXPECT_FALSE(control<platform::Frame>(ctl(), "grpM_Tape")->isEnabled());
    // The x in the second record stops the reading there: the count still covers all three lines,
    // while the index stays on the failed record.
    EXPECT_EQ(program->tape().GetAnnounceCount(), 3);
    EXPECT_EQ(program->tape().GetAnnounceIndex(), 2);
    EXPECT_EQ(program->tape().GetAnnounceStepFlag(3), 0);
    // Releasing a cleared display enables the group again, as speech is there.
    control<platform::CheckBox>(ctl(), "Check1")->setValue(1);
    control<platform::CheckBox>(ctl(), "Check1")->setValue(0);
    EXPECT_TRUE(control<platform::Frame>(ctl(), "grpM_Tape")->isEnabled());
}

TEST_F(Announcement, StopAndAdjustGoToTheEngine) {
    writeAnnouncements("5", "一,0,0\r\n");
    keypadReset("5", "1");
    services->speech.statusValue = -1; // the engine reports a failed speak: stopped at once
    clearRecords();
    ctl().cmdTapeNext_Click();
    // The first stop cuts earlier speech and the second answers the failed speak. With a single
    // record the first press speaks that record, though there is no next one.
    EXPECT_EQ(
        services->speech.calls,
        (std::vector<QString>{QStringLiteral("stop"), QStringLiteral("speak:一"), QStringLiteral("stop")}));
    clearRecords();
    ctl().cmdTapeStop_Click();
    ctl().cmdTapeSet_Click();
    EXPECT_EQ(services->speech.calls,
              (std::vector<QString>{QStringLiteral("stop"), QStringLiteral("adjust:音声の調節")}));
    // The engine's adjust call must get the control window as its owner.
    EXPECT_EQ(services->speech.lastOwner, &ctl());
}

// Without an engine the feature is off for the whole run.
TEST(AnnouncementWithoutSpeech, GroupSaysUnavailableAndStaysOff) {
    TestServices services;
    // Set before the program starts, since the missing engine must show in the caption from the
    // beginning.
    services.speech.isAvailable = false;
    windows::Program program;
    program.start();
    windows::frmCtl& ctl = *program.frmCtl();
    EXPECT_EQ(control<platform::Frame>(ctl, "grpM_Tape")->caption(), QStringLiteral("音合使用不可"));
    EXPECT_FALSE(control<platform::Frame>(ctl, "grpM_Tape")->isEnabled());
    // The same clear and release that enables the group when speech is there must leave it off
    // here.
    control<platform::CheckBox>(ctl, "Check1")->setValue(1);
    control<platform::CheckBox>(ctl, "Check1")->setValue(0);
    EXPECT_FALSE(control<platform::Frame>(ctl, "grpM_Tape")->isEnabled());
    // Calling the handler directly goes around the disabled group, so the handler itself must keep
    // quiet: not even a stop may reach the engine.
    ctl.cmdTapeNext_Click();
    EXPECT_TRUE(services.speech.calls.empty());
}
