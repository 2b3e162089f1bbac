// Damaged announcement files, through the console's reset: an announcement
// file never stops the route from being set and never raises a message; the
// announcement group is switched off, and the list the console then holds is
// the one the file's good lines gave (or the previous route's, when the file
// gave none).
#include "NamedControls.h"
#include "ProgramFixture.h"
#include "platform/core/Cp932.h"

#include <sys/stat.h>

using namespace testing_support;

class BadAnnouncementFiles : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        control<platform::TextBox>(opt(), "Text2_1")->setText(fareDir);
        opt().store();
        writeRoute("2", makeRoute(6));
        writeRoute("30", makeRoute(4));
        writeFile("2tp.csv", "a,0,0\r\nb,0,0\r\n");
        keypadReset("2", "1");
        ASSERT_TRUE(control<platform::CommandButton>(ctl(), "cmdTapeNext")->isEnabled());
        ASSERT_EQ(program->tape().GetAnnounceCount(), 2);
    }
    // The route is set all the same, silently, with the group off.
    void expectRouteSetAndGroupOff() {
        EXPECT_TRUE(services->messages.shown.empty());
        EXPECT_EQ(data().RouteNumber, QStringLiteral("30"));
        EXPECT_EQ(stopName(), QStringLiteral("停留所1"));
        EXPECT_EQ(cell(30), QString::number(100 + 10 * (1 + 30)));
        EXPECT_FALSE(control<platform::Frame>(ctl(), "grpM_Tape")->isEnabled());
        EXPECT_TRUE(control<platform::CommandButton>(ctl(), "Command2_1")->isEnabled());
    }
};

TEST_F(BadAnnouncementFiles, ABadLineSwitchesTheGroupOffAndKeepsTheLinesBeforeIt) {
    struct Case {
        const char* what;
        const char* utf8;
        int count;  // lines in the file
        int failed; // the line that could not be read: the list's position
    } cases[] = {
        {"a line without its sound flag", "一,0,0\r\n二,1\r\n三,0,0\r\n", 3, 2},
        {"a line of text alone", "一,0,0\r\n二\r\n", 2, 2},
        {"an empty line", "一,0,0\r\n\r\n三,0,0\r\n", 3, 2},
        {"a step flag in letters", "一,0,0\r\n二,yes,0\r\n", 2, 2},
        {"a sound flag in full-width digits", "一,０,１\r\n", 1, 1},
        {"a flag with a decimal point", "一,0.5,0\r\n二,0,0\r\n", 2, 1},
        {"a flag past 16 bits", "一,0,70000\r\n", 1, 1},
        {"an empty flag", "一,,0\r\n", 1, 1},
        {"a quote that never closes", "\"ご乗車ありがとうございます,0,0\r\n二,0,0\r\n", 2, 1},
        {"a quote that never closes on the last line", "一,0,0\r\n\"二,0,0", 2, 2},
        {"only line ends", "\r\n\r\n\r\n", 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile("30tp.csv", platform::Cp932::encode(QString::fromUtf8(c.utf8)));
        services->messages.shown.clear();
        keypadReset("30", "1");
        expectRouteSetAndGroupOff();
        EXPECT_EQ(program->tape().GetAnnounceCount(), c.count);
        EXPECT_EQ(program->tape().GetAnnounceIndex(), c.failed);
        // The lines before the bad one are there.
        if (c.failed > 1) {
            EXPECT_EQ(program->tape().GetAnnounceStepFlag(1), 0);
        }
        // The next route with a good file switches the group on again.
        keypadReset("2", "1");
        EXPECT_TRUE(control<platform::CommandButton>(ctl(), "cmdTapeNext")->isEnabled());
        EXPECT_EQ(program->tape().GetAnnounceCount(), 2);
    }
}

TEST_F(BadAnnouncementFiles, OddButReadableLinesAreAnnouncedAsTheyStand) {
    writeFile("30tp.csv", QByteArray("ab\"c,0,0\r\n") + "\x82\x20\x82\xA0,0,0\r\n" + "  ,1,0\r\n");
    keypadReset("30", "1");
    EXPECT_TRUE(services->messages.shown.empty());
    ASSERT_TRUE(control<platform::CommandButton>(ctl(), "cmdTapeNext")->isEnabled());
    EXPECT_EQ(program->tape().GetAnnounceCount(), 3);
    services->speech.spoken.clear();
    for (int i = 0; i < 3; ++i)
        ctl().cmdTapeNext_Click();
    EXPECT_EQ(services->speech.spoken,
              (std::vector<QString>{QStringLiteral("ab\"c"), QString(QChar(0xFFFD)) + QStringLiteral(" あ"),
                                    QString()}));
    EXPECT_EQ(data().CurrentRow, 1); // the third line steps
}

TEST_F(BadAnnouncementFiles, FilesThatCannotBeReadKeepThePreviousList) {
    const QString file = fareDir + QStringLiteral("/30tp.csv");
    struct Case {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"an empty file", [&] { writeFile("30tp.csv", QByteArray()); }},
        {"no file", [] {}},
        {"a pipe", [&] { ASSERT_EQ(mkfifo(QFile::encodeName(file).constData(), 0600), 0); }},
        {"a folder", [&] { ASSERT_TRUE(QDir().mkdir(file)); }},
        {"a link to an endless device", [&] { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), file)); }},
        // Each line is an entry of the list: two megabytes of line ends would
        // make a list of two million.
        {"a file of 2 MB",
         [&] { writeFile("30tp.csv", QByteArray("x,0,0\r\n") + QByteArray(2 << 20, '\n')); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        keypadReset("2", "1");
        ctl().cmdTapeNext_Click();
        QFile::remove(file);
        QDir().rmdir(file);
        c.make();
        services->messages.shown.clear();
        keypadReset("30", "1");
        expectRouteSetAndGroupOff();
        EXPECT_EQ(program->tape().GetAnnounceCount(), 2);
        EXPECT_EQ(program->tape().GetAnnounceIndex(), 1); // where route 2's list stood
    }
    QFile::remove(file);
}
