// The console's ticket preview: the toggle's widths and captions, the ticket
// drawn at each stop, the preview emptied when it is off, and the copy.
#include "NamedControls.h"
#include "ProgramFixture.h"

using namespace testing_support;

class ConsolePreview : public ProgramTest {
  protected:
    static QString plugin(const char* name) {
        return QStringLiteral(FIXTURES_DIR "/../../samples/plugins/") + name;
    }
    // Pixels of the preview that are not the paper's white.
    int inked() {
        const QImage& img = control<platform::PictureBox>(ctl(), "picSeirikenPrev")->image();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += qGray(img.pixel(x, y)) < 128;
        return n;
    }
};

TEST_F(ConsolePreview, ToggleWidensTheConsoleAndNamesWhatItDoes) {
    // The outer width counts the window system's frame (six pixels while it is unknown).
    const int known = ctl().frameGeometry().width() - ctl().width();
    const int frame = known > 0 ? known : 6;
    control<platform::CheckBox>(ctl(), "Check4")->setValue(1);
    EXPECT_EQ(ctl().width() + frame, 600);
    EXPECT_EQ(control<platform::CheckBox>(ctl(), "Check4")->button()->text(), QStringLiteral("<<"));
    EXPECT_EQ(control<platform::CheckBox>(ctl(), "Check4")->toolTip(),
              QStringLiteral("整理券プレビューを隠します"));
    control<platform::CheckBox>(ctl(), "Check4")->setValue(0);
    EXPECT_EQ(ctl().width() + frame, 359);
    EXPECT_EQ(control<platform::CheckBox>(ctl(), "Check4")->button()->text(), QStringLiteral(">>"));
    EXPECT_EQ(control<platform::CheckBox>(ctl(), "Check4")->toolTip(),
              QStringLiteral("整理券プレビューを開きます"));
}

TEST_F(ConsolePreview, EachStopDrawsItsTicketAndTheCopyTakesIt) {
    writeRoute("3", makeRoute(4));
    control<platform::CheckBox>(opt(), "chkUseSeiriPrev")->setValue(1);
    opt().store();
    ASSERT_NE(opt().SetPlgin(plugin("plain.4SP")), 0);
    control<platform::TextBox>(opt(), "txtSeiriPlgDir")->setText(plugin("plain.4SP"));
    opt().store();
    keypadReset("3", "1");
    const QImage first = control<platform::PictureBox>(ctl(), "picSeirikenPrev")->image();
    EXPECT_GT(inked(), 50); // the number, the stop name and the date
    ctl().Command2_Click(1);
    EXPECT_NE(control<platform::PictureBox>(ctl(), "picSeirikenPrev")->image(),
              first); // the next stop's ticket
    ctl().MnuHideCopy_Click();
    ASSERT_EQ(services->desktop.copied.size(), 1u);
    EXPECT_EQ(services->desktop.copied[0], control<platform::PictureBox>(ctl(), "picSeirikenPrev")->image());
    // Off: the preview is emptied at the next stop.
    control<platform::CheckBox>(opt(), "chkUseSeiriPrev")->setValue(0);
    opt().store();
    ctl().Command2_Click(1);
    EXPECT_EQ(inked(), 0);
}
