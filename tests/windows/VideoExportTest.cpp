// 動画に書き出す…: the console's menu starts the renderer beside the program,
// with the program's settings, and a cancel leaves no file.
#include "windows/VideoExport.h"
#include "ProgramFixture.h"
#include "RouteRows.h"
#include "windows/PanelMenu.h"
#include "windows/frmCtl.h"
#include "windows/mdlIniIoEx.h"

#include <QElapsedTimer>

using namespace testing_support;

namespace {

// Gives the tests route 7, saved settings and a short trip script, and needs a renderer that
// rendererPath() can find. The ASSERTs in SetUp() end it on a failure, and the test body is then
// skipped.
class VideoExportTest : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_FALSE(windows::rendererPath(windows::programPath()).isEmpty())
            << "the renderer is built beside the tests";
        writeRoute(QStringLiteral("7"), makeRoute(3));
        program->ini().SaveSettings(); // the renderer reads the fare folder from here
        QFile trip(services->dir.path() + QStringLiteral("/trip.txt"));
        ASSERT_TRUE(trip.open(QIODevice::WriteOnly));
        trip.write("00:00.000  reset 7 1\n00:04.000  forward\n00:09.000  forward\n");
    }
    // Pumps events here so that the render's progress and its end can arrive in this thread.
    // Returns false if the render still runs after 60 seconds.
    bool waitUntilDone(windows::VideoExport& e) {
        QElapsedTimer t;
        t.start();
        while (e.running() && t.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // One more pass for events still queued when running() turned false.
        QCoreApplication::processEvents();
        return !e.running();
    }
    QString trip() const { return services->dir.path() + QStringLiteral("/trip.txt"); }
};

TEST_F(VideoExportTest, TheRendererWritesTheFileAndSaysSo) {
    windows::VideoExport& e = program->videoExport();
    bool ok = false;
    // Set before start(), so the end cannot come before the handler is there. ok starts false, so
    // a handler that is not called fails the test too.
    e.onFinished = [&](bool written, const QString&) { ok = written; };
    // The space in the name tests that the path is passed on whole.
    const QString out = services->dir.path() + QStringLiteral("/video 1.mp4");
    ASSERT_TRUE(e.start(trip(), out, {}));
    EXPECT_TRUE(program->frmCtl()->findChild<QWidget*>(QStringLiteral("videoExportProgress")));
    ASSERT_TRUE(waitUntilDone(e));
    EXPECT_TRUE(ok);
    EXPECT_TRUE(QFileInfo(out).size() > 1000);
    EXPECT_EQ(e.framesTotal(), 300);
    EXPECT_EQ(e.framesDone(), 300);
}

TEST_F(VideoExportTest, ACancelLeavesNoFileBehind) {
    windows::VideoExport& e = program->videoExport();
    // Both start at the wrong value: the checks below pass only if the handler ran and reported
    // that nothing was written.
    bool finished = false, ok = true;
    e.onFinished = [&](bool written, const QString&) {
        finished = true;
        ok = written;
    };
    const QString out = services->dir.path() + QStringLiteral("/video.mp4");
    ASSERT_TRUE(e.start(
        trip(), out,
        {QStringLiteral("--scale"), QStringLiteral("3"), QStringLiteral("--fps"), QStringLiteral("60")}));
    QElapsedTimer t;
    t.start();
    // Cancels a render that is under way: waits for five frames, but gives up when the render ends
    // or after 30 seconds.
    while (e.framesDone() < 5 && e.running() && t.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(e.running()) << "the render ended before it could be cancelled";
    e.cancel();
    ASSERT_TRUE(waitUntilDone(e));
    EXPECT_TRUE(finished);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(QFile::exists(out));
    // entryList() leaves hidden files out unless QDir::Hidden is given, so a hidden partial file
    // would go unnoticed without it.
    EXPECT_TRUE(QDir(services->dir.path())
                    .entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden)
                    .isEmpty());
}

TEST_F(VideoExportTest, TheConsolesMenuOffersItWhileNoRenderRuns) {
    auto* menu = program->frmCtl()->findChild<windows::ConsoleMenu*>();
    ASSERT_TRUE(menu);
    menu->sync();
    EXPECT_EQ(menu->exportVideoAction()->text(), QStringLiteral("動画に書き出す…"));
    EXPECT_TRUE(menu->exportVideoAction()->isEnabled());
    windows::VideoExport& e = program->videoExport();
    e.onFinished = [](bool, const QString&) {};
    ASSERT_TRUE(e.start(trip(), services->dir.path() + QStringLiteral("/v.mp4"), {}));
    // The action's state is read after sync() here, as it was before the render, so both checks
    // see a freshly updated menu.
    menu->sync();
    EXPECT_FALSE(menu->exportVideoAction()->isEnabled());
    e.cancel();
    // The render has to end before the fixture and its folder go away.
    waitUntilDone(e);
}

} // namespace

TEST_F(VideoExportTest, TheMenuAsksForTheTripAndThenWhereTheVideoGoes) {
    // choose() takes the trip from fileAnswers and the target from saveAnswers. With saveAnswers
    // empty the save dialog is asked, as its title shows, but gives no name.
    windows::VideoExport& e = program->videoExport();
    // No name to save under: nothing starts.
    services->dialogs.fileAnswers.push_back(trip());
    e.choose();
    EXPECT_EQ(services->dialogs.lastTitle, QStringLiteral("動画の保存先"));
    EXPECT_FALSE(e.running());
    // Both answered: the render runs into the chosen file, and a cancel leaves none.
    const QString out = services->dir.path() + QStringLiteral("/chosen.mp4");
    services->dialogs.fileAnswers.push_back(trip());
    services->dialogs.saveAnswers.push_back(out);
    e.choose();
    ASSERT_TRUE(e.running());
    e.cancel();
    ASSERT_TRUE(waitUntilDone(e));
    EXPECT_FALSE(QFileInfo::exists(out));
}
