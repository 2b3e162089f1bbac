// An announcement file made from templates, played on the console: every
// 送り speaks the next line with its kind's chime, and each 「次は」 line moves
// the panel to the stop it names, from the section's stop to the terminal;
// 戻し through the list brings the panel back to where the trip began.
#include "NamedControls.h"
#include "ProgramFixture.h"
#include "routetools/AnnouncementMaker.h"

using namespace testing_support;

namespace {

class MadeAnnouncementsOnTheConsole : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        control<platform::TextBox>(opt(), "Text2_1")->setText(fareDir); // the announcement folder
        for (int i = 3; i <= 6; ++i)
            control<platform::TextBox>(opt(), "txtSelectSound", i)
                ->setText(makeSound(QStringLiteral("pre%1.wav").arg(i)));
        control<platform::OptionButton>(opt(), "Option2_3")
            ->setValue(true); // the chime by each line's sound flag
        opt().store();
    }
    // The pre-announcement chimes opened on S3, by file name.
    std::vector<QString> announceChimes() {
        std::vector<QString> out;
        for (const QString& c : services->media.commands)
            if (c.startsWith(QStringLiteral("open ")) && c.endsWith(QStringLiteral("S3 wait")))
                out.push_back(c.section(QLatin1Char('"'), 1, 1).section(QLatin1Char('/'), -1));
        return out;
    }
};

} // namespace

TEST_F(MadeAnnouncementsOnTheConsole, NextWalksTheStopsWithEachKindsChimeAndBackReturns) {
    const std::vector<model::FareRow> rows = makeRoute(6);
    writeRoute("5", rows);
    routetools::AnnouncementTemplates templates = routetools::AnnouncementTemplates::defaults();
    templates[routetools::AnnouncementKind::Last].chime = 3;
    for (int section : {1, 4}) {
        routetools::AnnouncementOptions o;
        o.section = section;
        const routetools::MadeAnnouncements made = routetools::makeAnnouncements(rows, templates, o);
        ASSERT_FALSE(made.diags.hasErrors());
        writeFile(routetools::announcementFileName(QStringLiteral("5")), made.bytes);
        keypadReset("5", QString::number(section));
        ASSERT_EQ(program->tape().GetAnnounceCount(), static_cast<int>(made.lines.size()));
        EXPECT_EQ(stopName(), rows[static_cast<size_t>(section - 1)].Name);
        for (const routetools::AnnouncementLine& line : made.lines) {
            services->media.commands.clear();
            services->speech.spoken.clear();
            ctl().cmdTapeNext_Click();
            EXPECT_EQ(services->speech.spoken, std::vector<QString>{line.text});
            EXPECT_EQ(stopName(), rows[static_cast<size_t>(line.stop - 1)].Name) << line.text.toStdString();
            const std::vector<QString> chime =
                line.soundFlag == 0
                    ? std::vector<QString>{}
                    : std::vector<QString>{QStringLiteral("pre%1.wav").arg(line.soundFlag + 3)};
            EXPECT_EQ(announceChimes(), chime) << line.text.toStdString();
        }
        EXPECT_EQ(stopName(), QStringLiteral("停留所6"));
        // Back over every line: the panel steps back with each 「次は」 and ends at the section's stop.
        for (size_t i = 1; i < made.lines.size(); ++i)
            ctl().cmdTapeBack_Click();
        EXPECT_EQ(program->tape().GetAnnounceIndex(), 1);
        EXPECT_EQ(stopName(), rows[static_cast<size_t>(section - 1)].Name) << "section " << section;
    }
}
