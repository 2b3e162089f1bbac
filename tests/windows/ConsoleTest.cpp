// The console as a window: "設定..." opens the options dialog modally with
// both main windows disabled, and the quit asks first, then clears, releases
// and saves in its order; answering No changes nothing.
#include "NamedControls.h"
#include "ProgramFixture.h"
#include "model/SettingsFile.h"
#include "windows/mdlIniIoEx.h"

using namespace testing_support;

// Adds only the path of the settings file, whose presence or absence tells the tests whether a
// save has happened.
class Console : public ProgramTest {
  protected:
    QString settingsPath() const { return services->dir.path() + QStringLiteral("/MFD-3010.in4"); }
};

TEST_F(Console, SettingsButtonShowsTheOptionsModallyWithBothWindowsDisabled) {
    struct Seen {
        bool panelEnabled, consoleEnabled, dialogShown;
    };
    std::vector<Seen> seen;
    // Runs inside the click further down, while the dialog is modal. The window states are
    // recorded here because they can no longer be seen once the click has returned.
    services->desktop.whileModal = [&](QDialog& d) {
        seen.push_back({panel().isEnabled(), ctl().isEnabled(), d.isVisible()});
        EXPECT_EQ(&d, &opt());
        control<platform::CheckBox>(opt(), "Check1")->setValue(0);
        control<platform::CommandButton>(opt(), "Command4")->click();
        opt().store();
    };
    control<platform::CommandButton>(ctl(), "Command4")->click();
    // Fatal, because seen[0] is read next and would be out of range if the dialog had not opened.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].panelEnabled);
    EXPECT_FALSE(seen[0].consoleEnabled);
    EXPECT_TRUE(seen[0].dialogShown);
    EXPECT_FALSE(services->desktop.leftOpen);
    EXPECT_TRUE(panel().isEnabled());
    EXPECT_TRUE(ctl().isEnabled());
    // "OK" applied the options on its way out.
    EXPECT_FALSE(control<platform::Label>(panel(), "lblSeiriNum_1")->isVisible());
}

TEST_F(Console, AConfirmedQuitClearsReleasesAndSavesLast) {
    writeRoute("3", makeRoute(4));
    keypadReset("3", "1");
    // Without a stop name on display, nameCleared further down would be true from the start and
    // prove nothing.
    ASSERT_FALSE(stopName().isEmpty());
    control<platform::TextBox>(opt(), "Text2_1")->setText(QStringLiteral("/tp"));
    opt().store();
    int ended = 0;
    bool savedBeforeEnd = false;
    // The file is looked for inside the callback, since a check after the quit has returned could
    // not tell a save before the end from one after it.
    program->onEnd = [&] {
        ++ended;
        savedBeforeEnd = QFile::exists(settingsPath());
    };
    // What the world looked like at each sound channel's close.
    struct AtClose {
        bool saved, nameCleared, shapesReleased;
    };
    std::vector<AtClose> closes;
    services->media.commands.clear();
    services->media.onCommand = [&](const QString& c) {
        if (!c.startsWith(QStringLiteral("close "))) return;
        // Samples the three states at the moment of the close. Name already empty, button mask
        // already gone and file not yet written together fix the order: clear and release, then
        // close the sound, then save.
        closes.push_back({QFile::exists(settingsPath()), stopName().isEmpty(),
                          control<platform::CommandButton>(ctl(), "CommandButton1_5")->mask().isEmpty()});
    };
    // Queued first, because the question is asked and answered within Form_QueryUnload.
    services->messages.setNextAnswer(platform::mb::Yes);
    EXPECT_TRUE(ctl().Form_QueryUnload());

    ASSERT_EQ(services->messages.shown.size(), 1u);
    const platform::MessageRequest& ask = services->messages.shown[0];
    EXPECT_EQ(ask.text, QStringLiteral("ミルタスを終了しますか？"));
    EXPECT_EQ(ask.title, QStringLiteral("ミルタスの終了確認"));
    EXPECT_EQ(ask.flags, platform::mb::YesNo | platform::mb::Question);
    // The exact count also keeps the loop below from passing on an empty vector.
    ASSERT_EQ(closes.size(), 4u);
    for (const AtClose& c : closes) {
        EXPECT_FALSE(c.saved);
        EXPECT_TRUE(c.nameCleared);
        EXPECT_TRUE(c.shapesReleased);
    }
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(savedBeforeEnd);
    QFile f(settingsPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Decoding the file shows that it holds the current options and not merely that it exists: the
    // "/tp" typed into Text2_1 has to come back as AnnounceDataFolder.
    const model::SettingsRecords saved = model::decode(f.readAll());
    EXPECT_EQ(saved.dataFolder.FareDataFolder, fareDir);
    EXPECT_EQ(saved.dataFolder.AnnounceDataFolder, QStringLiteral("/tp"));
    EXPECT_FALSE(ctl().isVisible());
    EXPECT_FALSE(panel().isVisible());
}

TEST_F(Console, AnsweringNoChangesNothing) {
    writeRoute("3", makeRoute(4));
    keypadReset("3", "1");
    const QString name = stopName();
    int ended = 0;
    program->onEnd = [&] { ++ended; };
    // Emptied after the reset, so a command found at the end can only come from the refused close.
    services->media.commands.clear();
    services->messages.setNextAnswer(platform::mb::No);
    // Through the window system's close, as the close box asks.
    ctl().close();
    EXPECT_EQ(services->messages.shown.size(), 1u);
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(ctl().isVisible());
    EXPECT_TRUE(panel().isVisible());
    EXPECT_EQ(stopName(), name);
    // The counterpart of shapesReleased in the test above: a refused quit must leave the button
    // its mask.
    EXPECT_FALSE(control<platform::CommandButton>(ctl(), "CommandButton1_5")->mask().isEmpty());
    EXPECT_TRUE(services->media.commands.empty());
    EXPECT_FALSE(QFile::exists(settingsPath()));
    // Asked again, Yes ends it.
    ctl().close();
    // No new answer is set before this second close, so the end expected here relies on the
    // message fake no longer answering No.
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(QFile::exists(settingsPath()));
}
