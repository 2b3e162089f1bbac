/*
 * Drives the running program through its panel, its menus and its files to check that the display
 * scale, the on-top choice and the replay countdown change how the panel is shown and are
 * remembered in a view file, while the fare data and the settings file stay as they were. Menu
 * actions and the program's setters change the panel, and the preference is then checked on the
 * live widgets, in the view file or in a second program started on the same folder. Pixel checks
 * compare a grab of the panel with the colours and shapes its own elements report. The last test
 * exercises the view file's reader and writer without a program.
 */
#include "NamedControls.h"
#include "ProgramFixture.h"
#include "model/SettingsFile.h"
#include "platform/Colors.h"
#include "windows/PanelMenu.h"
#include "windows/ViewPrefs.h"

#include <QContextMenuEvent>
#include <QFile>
#include <QTest>

using namespace testing_support;

namespace {

// Both file paths lie in the test services' folder, so a program constructed later in the same
// test finds what an earlier one wrote.
class PanelScale : public ProgramTest {
  protected:
    QString viewFile() const { return services->dir.path() + QStringLiteral("/MFD-3010.view"); }
    QString settingsFile() const { return services->dir.path() + QStringLiteral("/MFD-3010.in4"); }
    // A file that cannot be opened reads as empty bytes, so a missing file shows up as a failed
    // comparison.
    QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Every element's place on the window.
    std::vector<QRect> layout() {
        // The order is fixed, so two snapshots can be compared with one equality: the name, two
        // clock windows, then cell and label for each of 30 columns, 63 rectangles in all.
        std::vector<QRect> out{control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->geometry(),
                               control<elements::M_Degit>(panel(), "TimeDegit_0")->geometry(),
                               control<elements::M_Degit>(panel(), "TimeDegit_1")->geometry()};
        for (int c = 1; c <= 30; ++c) {
            out.push_back(control<elements::M_Degit>(panel(), "Degit", static_cast<size_t>(c))->geometry());
            out.push_back(
                control<platform::Label>(panel(), "lblSeiriNum", static_cast<size_t>(c))->geometry());
        }
        return out;
    }
    // Ends the program through the console's own close query, with onEnd replaced by an empty
    // function. The program object stays alive afterwards. A failed ASSERT here returns from this
    // helper only; the calling test runs on.
    void quit() {
        program->onEnd = [] {};
        ASSERT_TRUE(ctl().Form_QueryUnload());
    }
};

TEST_F(PanelScale, TheWindowEveryElementAndTheOutlineGrowTogether) {
    const std::vector<QRect> atOne = layout();
    const QRegion outlineAtOne = panel().mask();
    // Measured on label 1 but compared with label 7 below; the check after the return to scale 1
    // confirms that both share one size.
    const int labelPx = control<platform::Label>(panel(), "lblSeiriNum_1")->font().pixelSize();
    // Expected values are logical ones times the scale, halves rounded up. At 1.5 the 621 x 319
    // window becomes 931.5 x 478.5, hence 932 x 479, and cell 1 at x 49 goes to 73.5, hence 74.
    struct Case {
        double scale;
        QSize window;
        QRect cell1, cell30, name;
    } cases[] = {
        {1.5, {932, 479}, {74, 288, 78, 30}, {815, 407, 78, 30}, {183, 36, 648, 84}},
        {2, {1242, 638}, {98, 384, 104, 40}, {1086, 542, 104, 40}, {244, 48, 864, 112}},
        {3, {1863, 957}, {147, 576, 156, 60}, {1629, 813, 156, 60}, {366, 72, 1296, 168}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        panel().setScale(c.scale);
        EXPECT_EQ(panel().size(), c.window);
        EXPECT_EQ(control<elements::M_Degit>(panel(), "Degit_1")->geometry(), c.cell1);
        EXPECT_EQ(control<elements::M_Degit>(panel(), "Degit_30")->geometry(), c.cell30);
        EXPECT_EQ(control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->geometry(), c.name);
        EXPECT_EQ(control<platform::Label>(panel(), "lblSeiriNum_30")->geometry(),
                  panel().scaled(windows::ticketLabelRect(30)));
        EXPECT_EQ(control<platform::Label>(panel(), "lblSeiriNum_7")->font().pixelSize(),
                  qRound(labelPx * c.scale));
        // The elements keep their logical sizes for the program.
        EXPECT_EQ(control<elements::M_Degit>(panel(), "Degit_1")->logicalSize(), QSize(52, 20));
        EXPECT_EQ(control<elements::M_Degit>(panel(), "TimeDegit_0")->logicalSize(), QSize(34, 26));
        // One logical pixel cut at each corner, as large as the scale makes it.
        const int z = qRound(c.scale);
        // At 1.5 the cut rounds to 2 pixels: (0,0) and (1,1) lie outside the outline, (3,0)
        // inside. The far corner is checked the same way, mirrored.
        const QRegion m = panel().mask();
        const QPoint far(c.window.width() - 1, c.window.height() - 1);
        EXPECT_FALSE(m.contains(QPoint(0, 0)));
        EXPECT_FALSE(m.contains(QPoint(z - 1, z - 1)));
        EXPECT_TRUE(m.contains(QPoint(z + 1, 0)));
        EXPECT_FALSE(m.contains(far));
        EXPECT_TRUE(m.contains(far - QPoint(z + 1, 0)));
        EXPECT_TRUE(m.contains(QPoint(c.window.width() / 2, c.window.height() / 2)));
    }
    panel().setScale(1);
    EXPECT_EQ(panel().size(), QSize(621, 319));
    // Going through 1.5 must leave no rounding behind: every rectangle returns exactly to its
    // first value.
    EXPECT_EQ(layout(), atOne);
    EXPECT_EQ(panel().mask(), outlineAtOne);
    EXPECT_EQ(control<platform::Label>(panel(), "lblSeiriNum_7")->font().pixelSize(), labelPx);
    // A scale not offered is the plain size.
    panel().setScale(2.5);
    EXPECT_EQ(panel().scale(), 1.0);
}

TEST_F(PanelScale, ThePanelItselfShowsSquareDotsAndSharpSegmentsAtTwiceAndThreeTimes) {
    writeRoute("3", makeRoute(4));
    keypadReset("3", "1");
    // The segment checks below rely on these digits, so the test stops here if the fare is
    // different.
    ASSERT_EQ(cell(1), QStringLiteral("120"));
    for (int z : {2, 3}) {
        SCOPED_TRACE(z);
        panel().setScale(z);
        const QImage shot = panel().grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Pixels are addressed directly below, which holds only if the grab is exactly z times the
        // logical window.
        ASSERT_EQ(shot.size(), QSize(621 * z, 319 * z));
        // The stop name: each logical pixel of the display a z x z block.
        const QImage name = control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->visibleImage();
        const QRgb dot = platform::toRgb(control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->ForeColor());
        int litBlocks = 0;
        for (int y = 0; y < 56; ++y)
            for (int x = 0; x < 432; ++x) {
                const QRgb want = name.pixel(x, y);
                // d walks one block row by row: d % z is the column and d / z the row, so at z =
                // 3, d = 5 is column 2, row 1. ASSERT ends the test at the first wrong pixel
                // instead of reporting thousands.
                for (int d = 0; d < z * z; ++d)
                    ASSERT_EQ(shot.pixel((122 + x) * z + d % z, (24 + y) * z + d / z), want) << x << "," << y;
                litBlocks += want == dot;
            }
        // A blank display would also match itself block by block; this makes sure that text is
        // really lit.
        EXPECT_GT(litBlocks, 100);
        int litPixels = 0;
        for (int y = 24 * z; y < 80 * z; ++y)
            for (int x = 122 * z; x < 554 * z; ++x)
                litPixels += shot.pixel(x, y) == dot;
        // Counted over the whole name window, 432 x 56 logical pixels from (122, 24): each lit dot
        // must give z * z pixels of exactly the lit colour, 4 at twice and 9 at three times.
        EXPECT_EQ(litPixels, litBlocks * z * z);
        // Fare cell 1: its segments where they belong, the top edge of the
        // "1"'s neighbour "2" sharp (position 1 shows '1', position 2 '2').
        const elements::M_Degit& c1 = *control<elements::M_Degit>(panel(), "Degit_1");
        const elements::SevenSegmentPainter& sp = c1.segmentPainter();
        const QRgb lit = platform::toRgb(c1.DegitForeColor()), back = platform::toRgb(c1.BackColor());
        const QPoint origin = QPoint(49, 192) * z;
        // The sample point is in the cell's logical pixels, so it is multiplied by z and moved to
        // the middle of its block.
        const QPoint a = sp.samplePoint(2, elements::SevenSegmentPainter::A);
        const int top =
            static_cast<int>(sp.segmentPolygon(elements::SevenSegmentPainter::A).boundingRect().top());
        const int x = origin.x() + a.x() * z + z / 2;
        // The row just above the segment is pure background and the first row of the segment fully
        // lit, so no blended edge pixels are allowed between them.
        EXPECT_EQ(shot.pixel(x, origin.y() + top * z - 1), back);
        for (int y = top * z; y <= a.y() * z; ++y)
            EXPECT_EQ(shot.pixel(x, origin.y() + y), lit) << y;
    }
}

TEST_F(PanelScale, TheMenuSetsScaleAndOnTopAndAStartKeepsThem) {
    windows::PanelMenu& menu = *panel().menu();
    menu.scaleAction(2)->trigger(); // ×2
    EXPECT_EQ(panel().scale(), 2.0);
    menu.onTopAction()->trigger();
    EXPECT_TRUE(panel().staysOnTop());
    EXPECT_TRUE(panel().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Qt hides a window when its flags change, so the panel has to be shown again, and at the same
    // place.
    EXPECT_TRUE(panel().isVisible());
    EXPECT_EQ(panel().pos(), QPoint(0, 0));
    menu.sync();
    EXPECT_TRUE(menu.scaleAction(2)->isChecked());
    EXPECT_FALSE(menu.scaleAction(0)->isChecked());
    EXPECT_TRUE(menu.onTopAction()->isChecked());
    // The first line is skipped and the next three compared. They are on disk as soon as the
    // actions have run, without the program being closed.
    EXPECT_EQ(read(viewFile()).split('\n').mid(1, 3),
              (QList<QByteArray>{"scale=2", "on-top=1", "countdown=0"}));

    // The next start shows the panel the same way.
    program.reset();
    program = std::make_unique<windows::Program>();
    program->start();
    EXPECT_EQ(panel().scale(), 2.0);
    EXPECT_EQ(panel().size(), QSize(1242, 638));
    EXPECT_TRUE(panel().staysOnTop());
    // At scale 2 the corner cut is 2 x 2 pixels, so (1,1) is outside only if the start also
    // rebuilt the outline for the stored scale.
    EXPECT_FALSE(panel().mask().contains(QPoint(1, 1)));
    panel().menu()->scaleAction(0)->trigger();
    panel().menu()->onTopAction()->trigger();
    EXPECT_FALSE(panel().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(windows::readViewPrefs(viewFile()), windows::ViewPrefs{});
}

TEST_F(PanelScale, TheSettingsFileIsTheSameWhateverTheScaleAndOnTop) {
    quit();
    const QByteArray plain = read(settingsFile());
    // With the file gone, the second program has to write all of it anew, so equal bytes cannot be
    // a leftover of the first run.
    QFile::remove(settingsFile());
    program = std::make_unique<windows::Program>();
    program->start();
    control<platform::TextBox>(opt(), "Text2_0")->setText(fareDir); // as the first program had it
    opt().store();
    program->setPanelScale(3);
    program->setPanelOnTop(true);
    program->setReplayCountdown(true);
    quit();
    EXPECT_EQ(read(settingsFile()), plain);
    // Shows that the scale really was stored, only in the other file.
    EXPECT_TRUE(read(viewFile()).contains("scale=3"));
}

TEST_F(PanelScale, RightButtonOnThePanelOpensItsMenuAndItBringsTheConsoleBack) {
    // Anywhere on the panel, a fare cell included.
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5),
                        control<elements::M_Degit>(panel(), "Degit_5")->mapToGlobal(QPoint(5, 5)));
    // The event goes to the cell, not to the panel, so the request has to get from the child to
    // the panel's menu.
    QCoreApplication::sendEvent(control<elements::M_Degit>(panel(), "Degit_5"), &e);
    EXPECT_TRUE(panel().menu()->isVisible());
    panel().menu()->hide();
    EXPECT_EQ(panel().dragsStarted(), 0);

    ctl().showMinimized();
    ASSERT_TRUE(ctl().isMinimized());
    panel().menu()->showConsoleAction()->trigger();
    EXPECT_FALSE(ctl().isMinimized());
    EXPECT_TRUE(ctl().isVisible());
}

TEST_F(PanelScale, TheConsoleMenuOpensOnTheConsoleButNotOnADigitList) {
    auto* menu = ctl().findChild<windows::ConsoleMenu*>();
    ASSERT_NE(menu, nullptr);
    QWidget* list = control<windows::DigitList>(ctl(), "List2_4");
    QContextMenuEvent onList(QContextMenuEvent::Mouse, QPoint(3, 3), list->mapToGlobal(QPoint(3, 3)));
    // The list comes first, while the menu is still closed; after the frame's turn an open menu
    // would prove nothing.
    QCoreApplication::sendEvent(list, &onList);
    EXPECT_FALSE(menu->isVisible());
    QContextMenuEvent onFrame(QContextMenuEvent::Mouse, QPoint(60, 150),
                              control<platform::Frame>(ctl(), "Frame1_0")->mapToGlobal(QPoint(60, 150)));
    QCoreApplication::sendEvent(control<platform::Frame>(ctl(), "Frame1_0"), &onFrame);
    EXPECT_TRUE(menu->isVisible());
    // With no recording or replay running, only starting a recording is on offer.
    EXPECT_TRUE(menu->startRecordingAction()->isEnabled());
    EXPECT_FALSE(menu->stopRecordingAction()->isEnabled());
    EXPECT_FALSE(menu->stopPlayingAction()->isEnabled());
    menu->hide();
}

TEST(ViewPrefsFile, ReadsWhatItWritesAndPassesOverWhatIsNotOurs) {
    QTemporaryDir dir;
    // The folder is passed with a trailing slash, and the path must still contain just one.
    const QString path = windows::viewPrefsPath(dir.path() + "/", QStringLiteral("MFD-3010"));
    EXPECT_EQ(path, dir.path() + "/MFD-3010.view");
    EXPECT_EQ(windows::readViewPrefs(path), windows::ViewPrefs{}); // no file
    const windows::ViewPrefs p{1.5, true, true};
    ASSERT_TRUE(windows::writeViewPrefs(path, p));
    EXPECT_EQ(windows::readViewPrefs(path), p);

    // Each line is judged alone. In the second text 2.5 is not an offered scale and "yes" is not
    // 1, so both fall back, yet countdown=1 counts. The third skips the comment, the line without
    // "=" and the empty key, and trims the spaces around "scale = 2". A missing key keeps its
    // default.
    struct Case {
        const char* text;
        windows::ViewPrefs expected;
    } cases[] = {
        {"scale=3\r\non-top=1\r\n", {3, true, false}},
        {"scale=2.5\non-top=yes\ncountdown=1\n", {1, false, true}},
        {"# scale=3\nnoise\n=1\nscale = 2 \n", {2, false, false}},
        {"scale=-1\nscale=1e9\n", {1, false, false}},
    };
    for (const Case& c : cases) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.text);
        // Closing flushes the buffered text to disk before the reader opens the same path.
        f.close();
        EXPECT_EQ(windows::readViewPrefs(path), c.expected) << c.text;
    }
}

} // namespace
