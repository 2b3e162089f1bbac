// A trip rendered to a video file, checked from the outside: ffprobe says what
// the file holds, ffmpeg decodes frames and sound, and the frames are set
// against the panel's own drawing of the same moments.
#include "Fakes.h"
#include "RouteRows.h"
#include "model/SettingsFile.h"
#include "render/TripRender.h"
#include "render/VideoWriter.h"
#include "routetools/FirstSettings.h"
#include "windows/Form1.h"
#include "windows/Program.h"
#include "windows/TripPlayer.h"
#include "windows/frmCtl.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// A 200 ms square wave at 1 kHz, loud: 16-bit mono at 44.1 kHz.
QByteArray chimeWave(int ms = 200) {
    // 200 ms gives 8820 frames, or 17640 bytes of sound.
    const int rate = 44100, frames = rate * ms / 1000;
    QByteArray data;
    for (int i = 0; i < frames; ++i) {
        // The sign flips every 22 frames, so a full wave takes 44 frames: 44100 / 44 is about 1002
        // Hz.
        const int16_t v = (i / 22) % 2 ? 20000 : -20000;
        data.append(reinterpret_cast<const char*>(&v), 2);
    }
    // Both lambdas copy the bytes as they lie in memory, which is the order WAV needs on a
    // little-endian machine.
    auto le32 = [](uint32_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
    auto le16 = [](uint16_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size counts what follows it: 36 bytes of header plus the data. The format block
    // holds 16 bytes: PCM (1), one channel, the rate, bytes per second, 2 bytes per frame and 16
    // bits per sample.
    QByteArray wav = "RIFF" + le32(36 + data.size()) + "WAVEfmt " + le32(16) + le16(1) + le16(1) +
                     le32(rate) + le32(rate * 2) + le16(2) + le16(16) + "data" + le32(data.size()) + data;
    return wav;
}

// Arguments go to the program as a list with no shell between, so spaces in a path need no
// quoting. Only standard output is returned, after at most 60 s; a program that does not start
// gives an empty array, not an error.
QByteArray run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return p.readAllStandardOutput();
}

// Builds a complete data folder for one short trip: fare table, chime, settings and trip text. A
// test calls render() to make a video of it and then inspects the result with probe() and
// frameAt(). SetUp() reads longFirstName and syncChime, so a derived fixture has to set them
// before it calls Render::SetUp().
class Render : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp() keeps the test body from running, so a machine without
        // ffprobe reports this message instead of a row of odd mismatches.
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("ffprobe")).isEmpty())
            << "scripts/setup installs ffmpeg";
        dir = services.dir.path();
        QDir().mkpath(dir + QStringLiteral("/fares"));
        // The file is named after the route that the trip's "reset 7 1" asks for; removing it
        // makes that reset fail.
        QFile fare(dir + QStringLiteral("/fares/7.hy3"));
        ASSERT_TRUE(fare.open(QIODevice::WriteOnly));
        std::vector<model::FareRow> rows = makeRoute(3);
        // Only the first stop gets the long name, so a step forward leads to a name that stands
        // still.
        if (longFirstName) rows[0].Name = QStringLiteral("北の森温泉郷入口バスターミナル前");
        fare.write(model::Hy3Format::write(rows));
        fare.close();
        QFile chime(dir + QStringLiteral("/step.wav"));
        ASSERT_TRUE(chime.open(QIODevice::WriteOnly));
        chime.write(chimeWave(syncChime ? 1500 : 200));
        chime.close();
        model::SettingsRecords r = routetools::firstStartSettings(QDate(2026, 12, 20));
        routetools::SettingsChoices c;
        c.fareFolder = dir + QStringLiteral("/fares");
        c.sounds[7] = dir + QStringLiteral("/step.wav");
        routetools::applyChoices(c, r);
        if (syncChime) {
            // Written after applyChoices(), so nothing that call stores can replace them. Both
            // flags are set so that exactly one of the pair is selected.
            r.sound.StepSoundSync = model::FlagSelected;
            r.sound.StepSoundAsync = model::FlagClear;
        }
        QFile settings(model::settingsPath(dir, QStringLiteral("MFD-3010")));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(model::encode(r));
        settings.close();
        // The reset at 0, its lamp test until 3 s; a step with its chime at 4 s.
        QFile trip(dir + QStringLiteral("/trip.txt"));
        // The synchronous chime lasts from 4 s to 5.5 s. The extra step at 7 s keeps the trip
        // going well past that, so frames at 5.4 s and 6.0 s exist to be compared.
        ASSERT_TRUE(trip.open(QIODevice::WriteOnly));
        trip.write(syncChime ? "00:00.000  reset 7 1\n00:04.000  forward\n00:07.000  back\n"
                             : "00:00.000  reset 7 1\n00:04.000  forward\n");
        trip.close();
    }

    // Runs one render of trip.txt and returns whether it succeeded. The renderer's message is kept
    // in the message member either way, for the test to check or print.
    bool render(const QString& out, render::Background b = render::Background::Face, int stopAfter = -1) {
        render::RenderOptions o;
        o.tripPath = dir + QStringLiteral("/trip.txt");
        o.outPath = out;
        o.background = b;
        render::TripRender r(o);
        std::atomic<bool> cancel{false};
        r.cancel = &cancel;
        r.onProgress = [&](const render::RenderProgress& p) {
            // With the default of -1 the render is never cancelled. Otherwise the flag is raised
            // from the progress callback as soon as that many frames are done, in the middle of
            // the run.
            if (stopAfter >= 0 && p.framesDone >= stopAfter) cancel = true;
        };
        const bool ok = r.run();
        message = r.message();
        return ok;
    }

    // Asks ffprobe for the named entries as bare values, one line per stream: a size comes back as
    // "622,320". Tests that want only the video stream take the first line.
    QString probe(const QString& file, const QString& entries) {
        return QString::fromUtf8(
                   run(QStringLiteral("ffprobe"),
                       {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                        entries, QStringLiteral("-of"), QStringLiteral("csv=p=0"), file}))
            .trimmed();
    }

    // The frame shown at seconds, decoded to RGBA.
    QImage frameAt(const QString& file, double seconds) {
        const QString png = dir + QStringLiteral("/frame.png");
        // Without this, a failed decode would hand back the picture of the previous call. With the
        // file gone the result is a null image.
        QFile::remove(png);
        // -ss stands before -i, so ffmpeg seeks in the input first and then writes the single
        // frame found there.
        run(QStringLiteral("ffmpeg"),
            {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-ss"), QString::number(seconds),
             QStringLiteral("-i"), file, QStringLiteral("-frames:v"), QStringLiteral("1"),
             QStringLiteral("-pix_fmt"), QStringLiteral("rgba"), png});
        return QImage(png).convertToFormat(QImage::Format_ARGB32);
    }

    // The share of pixels whose brightness differs clearly, the clock cells
    // left out (the render runs on today's time). Brightness, because the
    // video keeps colour at half the resolution: the edges of yellow dots on
    // grey bleed in colour, not in brightness.
    static double differing(const QImage& a, const QImage& b) {
        // Given in panel coordinates. In the 432 x 56 cut-outs of the name that some tests pass,
        // it lies outside the image and leaves nothing out.
        const QRect clock(472, 94, 75, 26);
        int differ = 0, all = 0;
        // Only the area common to both images is compared. If either is null no pixel is counted,
        // and the result is 1.0, wholly different.
        for (int y = 0; y < std::min(a.height(), b.height()); ++y)
            for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
                if (clock.contains(x, y)) continue;
                const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
                ++all;
                auto luma = [](const QColor& c) {
                    // Weights of red, green and blue in brightness, adding up to 1. Pure blue
                    // against black differs by only 0.114 * 255, about 29, and so does not count
                    // as different.
                    return 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue();
                };
                if (std::abs(luma(p) - luma(q)) > 40) ++differ;
            }
        return all ? static_cast<double>(differ) / all : 1.0;
    }

    QStringList leftovers() const {
        // Hidden is needed for unfinished files whose names begin with a dot.
        return QDir(dir).entryList(QStringList{QStringLiteral("*.part"), QStringLiteral(".*.part")},
                                   QDir::Files | QDir::Hidden);
    }

    bool longFirstName = false;
    bool syncChime = false; // the step's chime 1.5 s long and synchronous
    // Its temporary folder holds all that the fixture writes, and its clock lets a test hook into
    // the program's sleeps.
    TestServices services;
    QString dir;
    QString message;
};

TEST_F(Render, AnMp4HoldsH264AndAacAsLongAsTheTripAndItsTail) {
    const QString out = dir + QStringLiteral("/trip.mp4");
    ASSERT_TRUE(render(out)) << message.toStdString();
    // Also fixes the order of the streams, video first, on which the checks that read only the
    // first line depend.
    EXPECT_EQ(probe(out, QStringLiteral("stream=codec_type,codec_name")),
              QStringLiteral("h264,video\naac,audio"));
    EXPECT_EQ(probe(out, QStringLiteral("stream=width,height")).section(u'\n', 0, 0),
              QStringLiteral("622,320"));
    const double duration = probe(out, QStringLiteral("format=duration")).toDouble();
    // The last action is at 4 s and the video runs on for TailMs after it. The tolerance is a
    // little under two frames of 1/30 s.
    EXPECT_NEAR(duration, (4000 + render::TailMs) / 1000.0, 0.06);
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
}

TEST_F(Render, FramesShowWhatThePanelItselfDrawsAtThoseMoments) {
    const QString out = dir + QStringLiteral("/trip.mp4");
    ASSERT_TRUE(render(out)) << message.toStdString();
    // 1.0 s lies within the lamp test, 3.8 s between its end and the step, and 4.6 s after the
    // step.
    const QImage lampTest = frameAt(out, 1.0), firstStop = frameAt(out, 3.8), secondStop = frameAt(out, 4.6);
    ASSERT_FALSE(firstStop.isNull());

    // The same trip worked by hand on the program's own fakes, drawn offscreen.
    windows::Program program;
    program.start();
    windows::Form1& panel = *program.form1();
    auto drawn = [&panel] {
        QImage img(panel.size(), QImage::Format_RGB32);
        panel.render(&img);
        return img;
    };
    bool lampShown = false;
    // The reset sleeps through its lamp test and returns only afterwards, so this hook is the one
    // place where the lit panel can be drawn. It acts on the first sleep of 3000 ms and lets the
    // others pass.
    services.clock.onSleep = [&](int ms) {
        if (ms != 3000 || lampShown) return;
        lampShown = true;
        EXPECT_LT(differing(lampTest, drawn()), 0.001) << "during the reset's lamp test";
    };
    windows::performTripAction(*program.frmCtl(),
                               model::TripAction::reset(QStringLiteral("7"), QStringLiteral("1")));
    // Makes sure the comparison inside the hook really ran; if no such sleep came, it would be
    // skipped silently.
    ASSERT_TRUE(lampShown);
    // Has to be drawn before the step forward, which changes the same panel.
    const QImage atFirst = drawn();
    windows::performTripAction(*program.frmCtl(),
                               model::TripAction::simple(model::TripAction::Kind::Forward));
    const QImage atSecond = drawn();

    // The panel is 622 x 320, less the clock 197,090 pixels, so fewer than about 197 may differ.
    // That leaves room for traces of the video compression.
    EXPECT_LT(differing(firstStop, atFirst), 0.001);
    EXPECT_LT(differing(secondStop, atSecond), 0.001);
    // And the comparison tells the stops apart (a name's last character and
    // the fares' digits).
    EXPECT_GT(differing(firstStop, atSecond), 0.003);
}

TEST_F(Render, TheChimeStartsWithinOneFrameOfItsStep) {
    const QString out = dir + QStringLiteral("/trip.mp4");
    ASSERT_TRUE(render(out)) << message.toStdString();
    // Decodes the sound to raw 16-bit mono at 44.1 kHz on standard output, so that an index into
    // the samples divided by 44100 is the time in seconds.
    const QByteArray pcm =
        run(QStringLiteral("ffmpeg"),
            {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), out, QStringLiteral("-ac"),
             QStringLiteral("1"), QStringLiteral("-ar"), QStringLiteral("44100"), QStringLiteral("-f"),
             QStringLiteral("s16le"), QStringLiteral("-")});
    const auto* s = reinterpret_cast<const int16_t*>(pcm.constData());
    const qsizetype n = pcm.size() / 2;
    // More than 4 s of sound must be there, or the moment of the step would not be covered.
    ASSERT_GT(n, 44100 * 4);
    qsizetype onset = -1;
    // The chime swings to 20000, so 4000 is passed right at its start, while faint coding noise
    // before it stays below.
    for (qsizetype i = 0; i < n; ++i)
        if (std::abs(s[i]) > 4000) {
            onset = i;
            break;
        }
    ASSERT_GE(onset, 0) << "no chime in the sound";
    const double at = onset / 44100.0;
    // At most 5 ms early, and at most one frame of 1/30 s plus 5 ms late: between 3.995 s and
    // about 4.038 s.
    EXPECT_GE(at, 4.0 - 0.005);
    EXPECT_LE(at, 4.0 + 1.0 / 30 + 0.005);
}

TEST_F(Render, GreenAndTransparentBackgroundsLeaveTheCellsAndDotsOnTheirOwn) {
    const QPoint border(6, 6), cell = windows::fareCellRect(1).center();
    const QString green = dir + QStringLiteral("/green.mp4");
    ASSERT_TRUE(render(green, render::Background::Green)) << message.toStdString();
    const QImage greenFrame = frameAt(green, 4.6);
    // The face's border and the ground of the stop-name display between its dots.
    for (const QPoint at : {border, QPoint(124, 26)}) {
        // Compression and colour conversion shift the values slightly, so the green is checked
        // within bounds and not for exactly 0, 255, 0.
        const QColor g = greenFrame.pixelColor(at);
        EXPECT_LE(g.red(), 8) << at.x() << "," << at.y();
        EXPECT_GE(g.green(), 245) << at.x() << "," << at.y();
        EXPECT_LE(g.blue(), 8) << at.x() << "," << at.y();
    }
    EXPECT_NE(greenFrame.pixelColor(cell).green(), 255) << "a fare cell keeps its own colours";

    const QString clear = dir + QStringLiteral("/clear.mov");
    ASSERT_TRUE(render(clear, render::Background::Transparent)) << message.toStdString();
    EXPECT_EQ(probe(clear, QStringLiteral("stream=codec_name")).section(u'\n', 0, 0),
              QStringLiteral("prores"));
    const QImage f = frameAt(clear, 4.6);
    // Transparency must survive into the decoded frame: the face's border is gone while a fare
    // cell stays fully opaque.
    EXPECT_EQ(f.pixelColor(border).alpha(), 0);
    EXPECT_EQ(f.pixelColor(cell).alpha(), 255);

    const QString webm = dir + QStringLiteral("/clear.webm");
    ASSERT_TRUE(render(webm, render::Background::Transparent)) << message.toStdString();
    EXPECT_EQ(probe(webm, QStringLiteral("stream=codec_name")).section(u'\n', 0, 0), QStringLiteral("vp9"));
    // Checked through the stream's tag and not a decoded frame, because ffmpeg's own VP9 decoder
    // leaves the alpha out.
    EXPECT_TRUE(probe(webm, QStringLiteral("stream_tags=alpha_mode")).startsWith(u'1'));
}

// The same trip with a first stop whose name is too long for its display, so that it scrolls once
// the reset is over.
class RenderScrolling : public Render {
  protected:
    void SetUp() override {
        longFirstName = true;
        Render::SetUp();
    }
};

TEST_F(RenderScrolling, ALongNameScrollsFrameByFrameAndTheNextStepStillComesOnTime) {
    const QString out = dir + QStringLiteral("/trip.mp4");
    ASSERT_TRUE(render(out)) << message.toStdString();
    // 4 s of trip and 1 s of tail: the running scroll must neither delay the step nor lengthen the
    // video.
    EXPECT_NEAR(probe(out, QStringLiteral("format=duration")).toDouble(), 5.0, 0.06);
    const QRect name(122, 24, 432, 56);
    // Both moments lie after the lamp test and before the step. At 5 px a second the name has
    // moved at least 3.5 px between them.
    const QImage a = frameAt(out, 3.2).copy(name), b = frameAt(out, 3.9).copy(name);
    const QImage c = frameAt(out, 4.6).copy(name);
    // The bar at its slowest moves the line 5 px a second.
    EXPECT_GT(differing(a, b), 0.003) << "the name stands still";
    // The step at 4 s ended the scroll: the second stop's short name shows, at rest.
    EXPECT_LT(differing(c, frameAt(out, 4.9).copy(name)), 0.001);
    EXPECT_GT(differing(a, c), 0.01);
}

TEST_F(RenderScrolling, ATripThatEndsWhileANameScrollsEndsTheVideoOnTime) {
    // Replaces the trip that SetUp() wrote. The last action comes at 3.5 s, while the name is
    // still moving, so the end is expected at 3.5 + 1 = 4.5 s and not when the scroll is through.
    QFile trip(dir + QStringLiteral("/trip.txt"));
    ASSERT_TRUE(trip.open(QIODevice::WriteOnly | QIODevice::Truncate));
    trip.write("00:00.000  reset 7 1\n00:03.500  latenight on\n");
    trip.close();
    const QString out = dir + QStringLiteral("/trip.mp4");
    ASSERT_TRUE(render(out)) << message.toStdString();
    EXPECT_NEAR(probe(out, QStringLiteral("format=duration")).toDouble(), 4.5, 0.06);
}

// Long first name and a synchronous chime of 1.5 s together: the step at 4 s waits for the chime,
// and the first name stays on the display meanwhile.
class RenderSyncChime : public Render {
  protected:
    void SetUp() override {
        longFirstName = true;
        syncChime = true;
        Render::SetUp();
    }
};

TEST_F(RenderSyncChime, TheNameScrollsThroughASynchronousChimeOnlyWithTheViewPreference) {
    const QRect name(122, 24, 432, 56);
    // Both settings are rendered from the same trip, so the view file, rewritten in each round, is
    // the only input that differs.
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "同期再生中もスクロールする" : "held during the chime");
        QFile view(dir + QStringLiteral("/MFD-3010.view"));
        ASSERT_TRUE(view.open(QIODevice::WriteOnly));
        view.write(on ? "scroll-during-sync-play=1\n" : "scroll-during-sync-play=0\n");
        view.close();
        const QString out = dir + (on ? QStringLiteral("/on.mp4") : QStringLiteral("/off.mp4"));
        ASSERT_TRUE(render(out)) << message.toStdString();
        // The chime plays from 4 s to 5.5 s, the first stop's long name still shown.
        const double moved = differing(frameAt(out, 4.1).copy(name), frameAt(out, 5.4).copy(name));
        // The cut-out has 24,192 pixels: scrolling must change more than about 72 of them, while a
        // held name may change at most about 12.
        if (on)
            EXPECT_GT(moved, 0.003);
        else
            EXPECT_LT(moved, 0.0005);
        // After it the second stop shows in both.
        EXPECT_GT(differing(frameAt(out, 5.4).copy(name), frameAt(out, 6.0).copy(name)), 0.01);
    }
}

// Exercises only the argument parser; no video is made. Each case pairs a command line with a
// piece of text that the refusal has to contain.
TEST_F(Render, NamesThatCannotHoldTheVideoAreRefusedBeforeAnythingIsWritten) {
    struct Case {
        QStringList words;
        // A transparent background in .mp4 must be answered with a format that can hold it, an
        // unknown ending with the known ones, and a missing output name with the usage text.
        const char* says;
    } cases[] = {
        {{QStringLiteral("t.txt"), QStringLiteral("o.mp4"), QStringLiteral("--background"),
          QStringLiteral("transparent")},
         ".mov"},
        {{QStringLiteral("t.txt"), QStringLiteral("o.avi")}, ".webm"},
        {{QStringLiteral("t.txt"), QStringLiteral("o.mp4"), QStringLiteral("--scale"), QStringLiteral("4")},
         "--scale"},
        {{QStringLiteral("t.txt"), QStringLiteral("o.mp4"), QStringLiteral("--fps")}, "--fps"},
        {{QStringLiteral("t.txt")}, "使い方"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.join(u' ').toStdString());
        QString why;
        EXPECT_FALSE(render::parseRenderArguments(c.words, &why));
        EXPECT_TRUE(why.contains(QString::fromUtf8(c.says))) << why.toStdString();
    }
    QString why;
    // Words arrive already split, so a name with spaces or a semicolon must come through
    // unchanged. The .mov ending also fits the transparent background that .mp4 was refused for.
    const auto ok = render::parseRenderArguments(
        {QStringLiteral("a b.txt"), QStringLiteral("; rm x.mov"), QStringLiteral("--fps"),
         QStringLiteral("60"), QStringLiteral("--background"), QStringLiteral("transparent")},
        &why);
    ASSERT_TRUE(ok) << why.toStdString();
    EXPECT_EQ(ok->outPath, QStringLiteral("; rm x.mov"));
    EXPECT_EQ(ok->fps, 60);
}

TEST_F(Render, ACancelledOrFailedRenderLeavesNoFile) {
    const QString out = dir + QStringLiteral("/trip.mp4");
    // Cancelled after ten frames, when writing has already begun: neither the video nor a .part
    // file may remain.
    EXPECT_FALSE(render(out, render::Background::Face, 10));
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();

    // An older file of the name stays as it was when the render fails.
    QFile old(out);
    // Stands in the place of the output, so the next render must fail without having opened or
    // emptied it.
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("older");
    old.close();
    QFile::remove(dir + QStringLiteral("/fares/7.hy3")); // the reset's route is gone
    EXPECT_FALSE(render(out));
    // The message has to name the route that could not be loaded.
    EXPECT_TRUE(message.contains(QStringLiteral("7"))) << message.toStdString();
    QFile again(out);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    // The old content proves that the target is not touched until a render has succeeded.
    EXPECT_EQ(again.readAll(), QByteArray("older"));
    EXPECT_TRUE(leftovers().isEmpty());
}

} // namespace
