// The options dialog's ticket-preview page: choosing, loading and clearing a
// plugin, its properties and remarks, and the fixed date.
#include "NamedControls.h"
#include "ProgramFixture.h"
#include "windows/mdlIniIoEx.h"

#include <QPlainTextEdit>

using namespace testing_support;

// Every test starts with the preview switch stored as on. Button clicks take their answers from
// the queue in services->dialogs, so an answer must be pushed before the click that uses it.
class PreviewPage : public ProgramTest {
  protected:
    // The page's frames work while the preview is on.
    void SetUp() override {
        // The base set-up comes first because it builds the program that opt() dereferences.
        ProgramTest::SetUp();
        control<platform::CheckBox>(opt(), "chkUseSeiriPrev")->setValue(1);
        opt().store();
    }
    static QString plugin(const char* name) {
        return QStringLiteral(FIXTURES_DIR "/../../samples/plugins/") + name;
    }
    // Reads the list in display order, so callers can check order as well as content; an empty
    // list gives an empty result.
    QStringList properties() {
        QStringList lines;
        for (int i = 0; i < control<platform::ListBox>(opt(), "List1")->count(); ++i)
            lines << control<platform::ListBox>(opt(), "List1")->itemText(i);
        return lines;
    }
};

TEST_F(PreviewPage, APluginWithBarcodesListsTenPropertiesAndItsCompanies) {
    services->dialogs.fileAnswers.push_back(plugin("full.4SP"));
    control<platform::CommandButton>(opt(), "Command1")->click();
    opt().store();
    EXPECT_EQ(services->dialogs.lastTitle, QStringLiteral("プラグインの選択"));
    // A null ends the label, another ends the pattern and one more closes the list. They are added
    // as QChar(0) because a plain char literal is read only up to its first null.
    EXPECT_EQ(services->dialogs.lastFilter,
              QStringLiteral("整理券プラグイン(*.4SP)") + QChar(0) + "*.4SP" + QChar(0) + QChar(0));
    EXPECT_EQ(control<platform::TextBox>(opt(), "txtSeiriPlgDir")->text(), plugin("full.4SP"));
    // Joining the lines checks number, order and wording in one comparison: ten properties, nine
    // bars.
    EXPECT_EQ(
        properties().join('|'),
        QStringLiteral(
            "日付の印字 ---> 可能|時刻の印字 ---> 可能|系統番号の印字 ---> 可能|停名の印字 ---> 可能|"
            "バーコード印字 ---> 可能|バーコード本数 ---> 1|バーコード系統方式 ---> 系統番号＋往復フラグ|"
            "設定可能な系統範囲 ---> 1 ～ 999|停留所認識範囲 ---> 1 ～ 99|社名切り替え:---> 可能"));
    EXPECT_TRUE(
        control<platform::NoteBox>(opt(), "txtPlginComment")->toPlainText().contains(QStringLiteral("NW-7")));
    EXPECT_EQ(control<platform::DropDownList>(ctl(), "Combo1")->count(), 3);
    EXPECT_EQ(control<platform::PictureBox>(ctl(), "picSeirikenPrev")->size(), QSize(220, 93));
    EXPECT_TRUE(services->messages.shown.empty());
}

TEST_F(PreviewPage, APluginWithoutBarcodesListsSix) {
    // Called directly, without the dialog. The result is 2 for this plugin, against 0 for an empty
    // path.
    EXPECT_EQ(opt().SetPlgin(plugin("plain.4SP")), 2);
    EXPECT_EQ(properties().size(), 6);
    EXPECT_EQ(properties().last(), QStringLiteral("社名切り替え:---> 不可"));
}

TEST_F(PreviewPage, ItsButtonsWorkOnlyWhileThePreviewIsOn) {
    // Undoes what SetUp stored, before the button is tried.
    control<platform::CheckBox>(opt(), "chkUseSeiriPrev")->setValue(0);
    opt().store();
    services->dialogs.fileAnswers.push_back(plugin("full.4SP"));
    control<platform::CommandButton>(opt(), "Command1")->click();
    opt().store();
    EXPECT_TRUE(control<platform::TextBox>(opt(), "txtSeiriPlgDir")->text().isEmpty());
    // The answer still waits in the queue, so the file dialog was never opened. The empty path
    // alone would not tell this from a cancelled dialog.
    EXPECT_EQ(services->dialogs.fileAnswers.size(), 1u);
}

TEST_F(PreviewPage, ANonPluginIsRefusedAndACancelChangesNothing) {
    services->dialogs.fileAnswers.push_back(plugin("full.4SP"));
    control<platform::CommandButton>(opt(), "Command1")->click();
    opt().store();
    const QStringList before = properties();
    // The first click used up the only queued answer; with none left, the dialog counts as
    // cancelled.
    control<platform::CommandButton>(opt(), "Command1")->click(); // cancelled
    opt().store();
    EXPECT_EQ(control<platform::TextBox>(opt(), "txtSeiriPlgDir")->text(), plugin("full.4SP"));
    EXPECT_EQ(control<platform::DropDownList>(ctl(), "Combo1")->count(), 3);
    EXPECT_TRUE(services->messages.shown.empty());

    // The file does exist, so the refusal comes from its content and not from a missing path.
    writeFile("junk.4SP", "not a plugin");
    services->dialogs.fileAnswers.push_back(fareDir + "/junk.4SP");
    control<platform::CommandButton>(opt(), "Command1")->click();
    opt().store();
    // Asserted rather than expected, since the next lines index the first message.
    ASSERT_EQ(services->messages.shown.size(), 1u);
    EXPECT_EQ(services->messages.shown[0].text,
              QStringLiteral("指定したファイルはプラグインでないか、内容が不正です"));
    EXPECT_EQ(services->messages.shown[0].title, QStringLiteral("プラグインロードエラー"));
    EXPECT_EQ(services->messages.shown[0].flags, platform::mb::Critical);
    EXPECT_EQ(control<platform::TextBox>(opt(), "txtSeiriPlgDir")->text(), plugin("full.4SP"));
    EXPECT_EQ(properties(), before);
    EXPECT_EQ(control<platform::DropDownList>(ctl(), "Combo1")->count(),
              0); // emptied before the plugin was tried
    EXPECT_EQ(opt().SetPlgin(QString()), 0);
}

TEST_F(PreviewPage, TheCrossClearsThePluginButNotTheConsole) {
    services->dialogs.fileAnswers.push_back(plugin("full.4SP"));
    control<platform::CommandButton>(opt(), "Command1")->click();
    // Empties the dialog's path, properties and remarks, while the console keeps the three
    // companies and the 220 by 93 picture of the plugin loaded before.
    control<platform::CommandButton>(opt(), "Command11")->click();
    opt().store();
    EXPECT_TRUE(control<platform::TextBox>(opt(), "txtSeiriPlgDir")->text().isEmpty());
    EXPECT_EQ(control<platform::ListBox>(opt(), "List1")->count(), 0);
    EXPECT_TRUE(control<platform::NoteBox>(opt(), "txtPlginComment")->toPlainText().isEmpty());
    EXPECT_EQ(control<platform::DropDownList>(ctl(), "Combo1")->count(), 3);
    EXPECT_EQ(control<platform::PictureBox>(ctl(), "picSeirikenPrev")->size(), QSize(220, 93));
}

TEST_F(PreviewPage, TheFixedDateShowsTheYearAndTwoDigitMonthAndDay) {
    platform::DateRecord d;
    // Month and day have one digit each, so the padding shows: 3 and 7 become 03 and 07.
    d.year = 2009;
    d.month = 3;
    d.day = 7;
    services->dialogs.dateAnswers.push_back({1, d});
    control<platform::CommandButton>(opt(), "Command7")->click();
    opt().store();
    EXPECT_EQ(control<platform::Label>(opt(), "Label10")->text(), QStringLiteral("2009/03/07"));
    control<platform::CommandButton>(opt(), "Command7")->click(); // cancelled
    opt().store();
    EXPECT_EQ(control<platform::Label>(opt(), "Label10")->text(), QStringLiteral("2009/03/07"));
}

TEST_F(PreviewPage, TheSavedPluginIsLoadedAgainAtTheNextStart) {
    control<platform::TextBox>(opt(), "txtSeiriPlgDir")->setText(plugin("full.4SP"));
    opt().store();
    program->ini().SaveSettings();
    // The old program is destroyed before the new one is built, so the two never exist together.
    // The services stay alive, which lets the second start find what the first one saved.
    program.reset();
    program = std::make_unique<windows::Program>();
    program->start();
    EXPECT_EQ(control<platform::CheckBox>(opt(), "chkUseSeiriPrev")->value(), 1);
    // isHidden() tells whether the frame itself was hidden, so the check holds even if the dialog
    // is not on screen.
    EXPECT_FALSE(control<platform::Frame>(opt(), "Frame10")->isHidden());
    EXPECT_EQ(properties().size(), 10);
    EXPECT_EQ(control<platform::DropDownList>(ctl(), "Combo1")->count(), 3);
}
