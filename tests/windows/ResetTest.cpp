/*
 * Runs whole resets, from the keypad or the digit lists through the fare file to the table, the
 * panel and the messages. A test writes its route files first, because the reset reads them when
 * the button is pressed, and then compares data(), the stop name, the fare cells and the recorded
 * messages. Sections count from 1 and CurrentRow from 0, so section 3 gives row 2. A refused reset
 * leaves part of the earlier state standing, so tests of refusals often begin with a good one.
 * Recorded messages pile up until a test clears them.
 */
#include "NamedControls.h"
#include "ProgramFixture.h"

#include <QDir>

using namespace testing_support;

class Reset : public ProgramTest {};

TEST_F(Reset, KeypadRouteAndSectionShowTheFirstStop) {
    writeRoute("12", makeRoute(10));
    keypadReset("12", "3");
    EXPECT_EQ(data().RouteNumber, "12");
    EXPECT_EQ(data().SectionNumber, 3);
    EXPECT_EQ(data().RowCount, 10);
    EXPECT_EQ(data().CurrentRow, 2);
    EXPECT_EQ(stopName(), QStringLiteral("停留所3"));
    // The made-up fares rise by 10 with each row and each cell: row 3, cell 3 gives 160.
    EXPECT_EQ(cell(3), QString::number(100 + 10 * (3 + 3)));
    EXPECT_TRUE(control<platform::CommandButton>(ctl(), "Command2_0")->isEnabled());
    EXPECT_TRUE(control<platform::CommandButton>(ctl(), "Command2_1")->isEnabled());
    EXPECT_TRUE(control<platform::CheckBox>(ctl(), "Check1")->isEnabled());
    EXPECT_TRUE(services->messages.shown.empty());
}

TEST_F(Reset, ListEntryKeepsLeadingZerosButReadsTheSameFile) {
    writeRoute("12", makeRoute(5));
    // One digit for each of the five lists, from the left; together they give 00012, while the
    // file on disk is 12.hy3.
    const int digits[] = {0, 0, 0, 1, 2};
    for (int i = 0; i < 5; ++i)
        control<windows::DigitList>(ctl(), "List2", i)->setListIndex(digits[i]);
    control<windows::DigitList>(ctl(), "List3_2")->setListIndex(1);
    // Argument 0 resets from the lists; keypadReset passes 1 for the keypad.
    ctl().Command1_Click(0);
    EXPECT_EQ(data().RouteNumber, "00012");
    EXPECT_EQ(data().SectionNumber, 1);
    EXPECT_EQ(stopName(), QStringLiteral("停留所1"));
    EXPECT_TRUE(services->messages.shown.empty());
}

TEST_F(Reset, EmptyRouteReadsZeroAndSectionIsClamped) {
    // 301 rows and not 300, because a section needs a stop after it: the highest section, 300, is
    // accepted only if row 301 exists.
    writeRoute("0", makeRoute(301));
    struct Case {
        QString section;
        int expected;
    } cases[] = {{"", 1}, {"0", 1}, {"999", 300}, {"300", 300}, {"45", 45}};
    // All cases run in one program, so they also show that digits typed earlier do not linger: 45
    // after 300 gives 45. An entry of 999 is cut to 300 and so to row 299.
    for (const Case& c : cases) {
        keypadReset("", c.section);
        EXPECT_EQ(data().SectionNumber, c.expected) << c.section.toStdString();
        EXPECT_EQ(data().CurrentRow, c.expected - 1);
        // The number stays empty as typed, although the file read is that of route 0.
        EXPECT_EQ(data().RouteNumber, "");
    }
    EXPECT_TRUE(services->messages.shown.empty());
}

TEST_F(Reset, SectionMustLeaveAtLeastOneStopAfterIt) {
    // With a single row even section 1 has no stop after it, so this route can never be reset
    // successfully.
    writeRoute("1", makeRoute(1));
    writeRoute("10", makeRoute(10));
    const QString sectionMessage =
        QStringLiteral("指定した区間はデータの数よりも多いです...\r\n  解決法：正しい区間を入力して下さい.");
    keypadReset("1", "1");
    EXPECT_EQ(messageTexts(), std::vector<QString>{sectionMessage});
    EXPECT_EQ(data().RowCount, 1); // the count is kept even though the file was refused
    EXPECT_FALSE(control<platform::CommandButton>(ctl(), "Command2_1")->isEnabled());
    services->messages.shown.clear();
    // Section 9 of 10 is the last one accepted, as stop 10 still follows; section 10 is the first
    // refused.
    keypadReset("10", "9");
    EXPECT_TRUE(services->messages.shown.empty());
    EXPECT_EQ(stopName(), QStringLiteral("停留所9"));
    keypadReset("10", "10");
    EXPECT_EQ(messageTexts(), std::vector<QString>{sectionMessage});
    EXPECT_EQ(services->messages.shown.back().title, QStringLiteral("ミルタスDad4"));
    EXPECT_EQ(services->messages.shown.back().flags, platform::mb::OkOnly);
    // What the refused reset left: the new numbers, the old row and display.
    EXPECT_EQ(data().SectionNumber, 10);
    EXPECT_EQ(data().CurrentRow, 8);
    EXPECT_EQ(stopName(), QStringLiteral("停留所9"));
}

TEST_F(Reset, MissingFileStillPlaysTheSoundAndReloadsAnnouncements) {
    writeRoute("3", makeRoute(4));
    // A good reset first, so that the display has a stop to keep when the next one fails.
    keypadReset("3", "2");
    QFile chime(services->dir.path() + "/set.wav");
    ASSERT_TRUE(chime.open(QIODevice::WriteOnly));
    chime.write("RIFF");
    chime.close();
    control<platform::TextBox>(opt(), "txtSelectSound_0")->setText(chime.fileName());
    control<platform::TextBox>(opt(), "Text2_1")->setText(services->dir.path());
    opt().store();
    // The announcements of route 77 (typed with a leading zero) sit in the folder
    // named without a separator at its end.
    QFile announcements(services->dir.path() + "/77tp.csv");
    ASSERT_TRUE(announcements.open(QIODevice::WriteOnly));
    announcements.write("a,0,0\r\nb,0,0\r\nc,0,0\r\n");
    // Closed before the reset, since buffered bytes might not be in the file yet while the object
    // is open.
    announcements.close();
    // Cleared so that the command index below counts from this reset alone.
    services->media.commands.clear();
    keypadReset("077", "1");
    EXPECT_EQ(messageTexts(), std::vector<QString>{QStringLiteral("指定した系統のデータがありません...")});
    // Three lines in the file give a count of 3, and the position is back at the start, even
    // though the fare file was missing.
    EXPECT_EQ(program->tape().GetAnnounceCount(), 3);
    EXPECT_EQ(program->tape().GetAnnounceIndex(), 0);
    ASSERT_FALSE(services->media.commands.empty());
    EXPECT_EQ(services->media.commands[1],
              "open \"" + chime.fileName() + "\" type waveaudio alias MFD-3010S1 wait");
    // The display keeps the stop it showed.
    EXPECT_EQ(stopName(), QStringLiteral("停留所2"));
    EXPECT_EQ(data().RouteNumber, "077");
}

TEST_F(Reset, FolderWithOrWithoutTrailingSeparatorAndEmptyFolder) {
    writeRoute("5", makeRoute(3));
    // All three spellings must lead to the same file.
    for (const QString& folder : {fareDir, fareDir + "/", fareDir + "\\"}) {
        control<platform::TextBox>(opt(), "Text2_0")->setText(folder);
        opt().store();
        keypadReset("5", "1");
        EXPECT_EQ(stopName(), QStringLiteral("停留所1")) << folder.toStdString();
    }
    EXPECT_TRUE(services->messages.shown.empty());
    // An empty folder looks the file up by its bare name in the current directory.
    const QString saved = QDir::currentPath();
    // The current directory belongs to the whole process, so it is put back before the checks;
    // otherwise later tests would run from a temporary folder that is gone.
    QDir::setCurrent(fareDir);
    control<platform::TextBox>(opt(), "Text2_0")->setText(QString());
    opt().store();
    // writeRoute uses fareDir and not the option, so the file lands in the directory just made
    // current.
    writeRoute("6", makeRoute(2));
    keypadReset("6", "1");
    QDir::setCurrent(saved);
    EXPECT_TRUE(services->messages.shown.empty());
    EXPECT_EQ(data().RowCount, 2);
}

TEST_F(Reset, BadFilesGiveTheirMessagesAndKeepThePanel) {
    writeRoute("2", makeRoute(6));
    // The state each bad file must leave alone: row index 3, showing stop 4 of a six-row route.
    keypadReset("2", "4");
    writeFile("20.hy3", QByteArray());                                    // empty: no count at all
    writeFile("21.hy3", model::Hy3Format::write(makeRoute(3), 0));        // count 0
    // The count still says 6, but only two whole records fit in the 900 bytes, which are the two
    // numbers in the message.
    writeFile("22.hy3", model::Hy3Format::write(makeRoute(6)).left(900)); // ends inside a record
    writeFile("23.hy3", model::Hy3Format::write(makeRoute(302)));         // more than the table holds
    // The second argument replaces the stored count, while the two rows stay real. This is the
    // lowest 16-bit value, and it gives the overflow message, whereas -5 gets as far as the
    // section check.
    writeFile("24.hy3", model::Hy3Format::write(makeRoute(2), static_cast<int16_t>(-32768)));
    writeFile("25.hy3", model::Hy3Format::write(makeRoute(2), -5)); // negative count
    QDir().mkpath(fareDir + "/26.hy3");                             // a folder, not a file
    struct Case {
        QString route;
        QString message;
        int rowCount;
    } cases[] = {
        {"20", QStringLiteral("指定した系統はデータの数が0(未登録)の可能性があります..."), 0},
        {"21", QStringLiteral("指定した系統はデータの数が0(未登録)の可能性があります..."), 0},
        {"22",
         QStringLiteral("運賃データファイルが途中で終わっています（6件のうち2件しか読めません）。\r\n  "
                        "解決法：ファイルを作り直して下さい."),
         6},
        {"23", QStringLiteral("インデックスが有効範囲にありません。"), 302},
        {"24", QStringLiteral("オーバーフローしました。"), -32768},
        {"25",
         QStringLiteral("指定した区間はデータの数よりも多いです...\r\n  解決法：正しい区間を入力して下さい."),
         -5},
        {"26", QStringLiteral("パスまたはファイルへのアクセスエラーです。"), -5},
    };
    // The order of the cases matters: the folder of case 26 yields no count, so RowCount still
    // holds the -5 of case 25.
    for (const Case& c : cases) {
        services->messages.shown.clear();
        keypadReset(c.route, "1");
        EXPECT_EQ(messageTexts(), std::vector<QString>{c.message}) << c.route.toStdString();
        EXPECT_EQ(data().RowCount, c.rowCount) << c.route.toStdString();
        EXPECT_EQ(data().CurrentRow, 3) << c.route.toStdString();
        EXPECT_EQ(data().row(4).Name, QStringLiteral("停留所4"));
        // Route 2 ends at row 6, so a name here would mean that rows of a refused file, such as
        // the one with 302, had reached the table.
        EXPECT_EQ(data().row(7).Name, QString());
        EXPECT_EQ(stopName(), QStringLiteral("停留所4"));
    }
    // A missing folder names itself.
    services->messages.shown.clear();
    control<platform::TextBox>(opt(), "Text2_0")->setText(fareDir + "/nowhere");
    opt().store();
    keypadReset("2", "1");
    EXPECT_EQ(messageTexts(), std::vector<QString>{QStringLiteral("パスが見つかりません。")});
}

TEST_F(Reset, BannerAndLampTestDuringThePauseThenZeros) {
    writeRoute("8", makeRoute(5));
    control<platform::DropDownList>(opt(), "Combo6")->setListIndex(1);
    opt().store();
    control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->setTsugiwaMode(1);
    QString nameDuringPause;
    std::vector<QString> cellsDuringPause;
    // Not a value the test expects, so a pause that never came would show up as a failure.
    int16_t prefixDuringPause = -1;
    // The hook runs inside the reset's own pause, the moment when banner and lamp test are on
    // show; sleeps of other lengths are ignored.
    services->clock.onSleep = [&](int ms) {
        if (ms != 3000) return;
        nameDuringPause = stopName();
        prefixDuringPause = control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->TsugiwaMode();
        for (int c = 1; c <= 30; ++c)
            cellsDuringPause.push_back(cell(c));
    };
    keypadReset("8", "2");
    EXPECT_EQ(std::count(services->clock.sleeps.begin(), services->clock.sleeps.end(), 3000), 1);
    EXPECT_EQ(nameDuringPause, QStringLiteral("系統選別中"));
    EXPECT_EQ(prefixDuringPause, 1); // restored right after the banner was drawn without it
    // Checked first because the loop below would pass on an empty list.
    ASSERT_EQ(cellsDuringPause.size(), 30u);
    for (const QString& s : cellsDuringPause)
        EXPECT_EQ(s, "8888");
    // After the pause the cells below the section show 0 under the default rule (blank).
    EXPECT_EQ(cell(1), QString());
    // Section 2 begins at cell 2: row 2, cell 2 gives 140.
    EXPECT_EQ(cell(2), QString::number(100 + 10 * 4));
}

TEST_F(Reset, TicketDateByMode) {
    writeRoute("4", makeRoute(3));
    // The clock is set to a fixed day, so the result is known: month, day, year, joined by
    // hyphens.
    services->clock.current = QDateTime(QDate(2026, 3, 7), QTime(8, 0));
    keypadReset("4", "1");
    EXPECT_EQ(ctl().TicketDate, "03-07-2026");
    control<platform::OptionButton>(opt(), "Option4_2")->setValue(true);
    control<platform::Label>(opt(), "Label10")->setText("2025/01/02");
    opt().store();
    // The date is taken at a reset, so the stored options need another one to show. The label's
    // text is then used as it stands, slashes included.
    keypadReset("4", "1");
    EXPECT_EQ(ctl().TicketDate, "2025/01/02");
    // A refused reset keeps the date of the last good one.
    keypadReset("99", "1");
    EXPECT_EQ(ctl().TicketDate, "2025/01/02");
}
