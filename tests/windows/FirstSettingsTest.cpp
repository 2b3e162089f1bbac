// hy3tool writes a first settings file ahead of the program's first start; it
// must hold what the program itself saves after a first start with nothing
// changed, or a newcomer's first start would look different from the guide.
#include "routetools/FirstSettings.h"
#include "NamedControls.h"
#include "ProgramFixture.h"
#include "model/SettingsFile.h"
#include "windows/mdlIniIoEx.h"

using namespace testing_support;

class FirstSettings : public ProgramTest {};

TEST_F(FirstSettings, ToolsFirstStartIsTheProgramsFirstSave) {
    control<platform::TextBox>(opt(), "Text2_0")->setText(QString()); // as a first start leaves it
    opt().store();
    program->ini().SaveSettings();
    const QString path = model::settingsPath(services->dir.path(), QStringLiteral("MFD-3010"));
    const std::optional<model::SettingsFileContents> saved = model::readSettingsFile(path);
    ASSERT_TRUE(saved);
    model::SettingsRecords tool = routetools::firstStartSettings(services->clock.current.date());
    // Where the windows stand depends on the screen, which a tool cannot know.
    tool.ctrlData.Left = saved->records.ctrlData.Left;
    tool.ctrlData.Top = saved->records.ctrlData.Top;
    tool.form = saved->records.form;
    EXPECT_EQ(model::encode(tool), model::encode(saved->records));
    EXPECT_EQ(tool.ctrlData.EntryFrameBehind, saved->records.ctrlData.EntryFrameBehind);
}
