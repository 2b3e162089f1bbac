/*
 * Turns a recorded trip into a video by filming the running program against the render's clock
 * instead of real time. Each move of the clock first films the frames it is about to pass, so the
 * result does not depend on how fast frames are drawn. The clock is moved from three places: the
 * player's wait hook, the name display's scroll hook and, once the trip is over, run()'s own loop.
 * They share the flags finished (end time or cancel) and broken (a write failed). The encoded file
 * gets its final name only after the writer has ended it.
 */
#include "render/TripRender.h"

#include "model/TripFile.h"
#include "platform/Services.h"
#include "platform/core/Files.h"
#include "render/RenderAudio.h"
#include "render/RenderClock.h"
#include "render/VideoWriter.h"
#include "sound/SoundModule.h"
#include "sound/engine/AudioDevice.h"
#include "windows/Form1.h"
#include "windows/Program.h"
#include "windows/TripPlayer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryFile>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace render {

namespace {

// A message box during a render has nobody to answer it: its text goes to
// the terminal and it is taken as answered OK (or Yes).
class TerminalMessages : public platform::MessageBoxes {
  public:
    int show(QWidget*, const platform::MessageRequest& r) override {
        std::fprintf(stderr, "\n%s\n", r.text.toLocal8Bit().constData());
        // Kept so that run() can give the box's text as its reason when the player refuses the
        // trip.
        last = r.text;
        return (r.flags & platform::mb::ButtonsMask) == platform::mb::YesNo ? platform::mb::Yes
                                                                            : platform::mb::Ok;
    }
    QString last;
};

} // namespace

std::optional<QColor> backdropFor(Background b) {
    switch (b) {
    case Background::Face:
        return std::nullopt;
    case Background::Black:
        return QColor(0, 0, 0);
    case Background::Green:
        return QColor(0, 255, 0);
    case Background::Transparent:
        return QColor(0, 0, 0, 0);
    }
    // Reached only by a value outside the enumerators; it is treated like Face.
    return std::nullopt;
}

std::optional<RenderOptions> parseRenderArguments(const QStringList& words, QString* message) {
    RenderOptions o;
    QStringList plain;
    // Callers may pass a null message; the refusal then comes back without a text.
    auto bad = [&](const QString& text) {
        if (message) *message = text;
        return std::nullopt;
    };
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& w = words[i];
        if (w == QLatin1String("--scale") || w == QLatin1String("--fps") ||
            w == QLatin1String("--background")) {
            if (i + 1 >= words.size()) return bad(QStringLiteral("%1 の後に値がありません").arg(w));
            // Stepping i here consumes the value, so it is not read again as a plain word. A value
            // is taken even if it looks like an option: in "--scale --fps", "--fps" is the scale
            // and fails as a number.
            const QString v = words[++i];
            if (w == QLatin1String("--scale")) {
                bool ok = false;
                const double s = v.toDouble(&ok);
                // The comparison is on the parsed number, so "2.0" counts as 2. Nothing is rounded
                // to the nearest allowed scale.
                if (!ok || std::find(windows::Form1::Scales.begin(), windows::Form1::Scales.end(), s) ==
                               windows::Form1::Scales.end())
                    return bad(QStringLiteral("--scale は 1、1.5、2、3 のどれかです：%1").arg(v));
                o.scale = s;
            } else if (w == QLatin1String("--fps")) {
                // Compared as text, unlike the scale: "30.0" is refused.
                if (v != QLatin1String("30") && v != QLatin1String("60"))
                    return bad(QStringLiteral("--fps は 30 か 60 です：%1").arg(v));
                o.fps = v.toInt();
            } else {
                static const std::pair<const char*, Background> names[] = {
                    {"face", Background::Face},
                    {"black", Background::Black},
                    {"green", Background::Green},
                    {"transparent", Background::Transparent}};
                bool found = false;
                for (const auto& [name, b] : names)
                    if (v == QLatin1String(name)) {
                        o.background = b;
                        found = true;
                    }
                if (!found)
                    return bad(
                        QStringLiteral("--background は face、black、green、transparent のどれかです：%1")
                            .arg(v));
            }
        } else if (w.startsWith(QLatin1String("--"))) {
            return bad(QStringLiteral("知らないオプションです：%1").arg(w));
        } else {
            plain << w;
        }
    }
    // Counted after the loop, so the two paths may stand before, between or after the options.
    if (plain.size() != 2)
        return bad(QStringLiteral("使い方：--render 操作記録.txt 出力.mp4 [--scale 1|1.5|2|3] [--fps 30|60] "
                                  "[--background face|black|green|transparent]"));
    o.tripPath = plain[0];
    o.outPath = plain[1];
    QString why;
    // An impossible pair, such as a transparent background with .mp4, is refused here, before any
    // work starts. run() asks again because its options need not come from this parser.
    if (!formatFor(o.outPath, o.background == Background::Transparent, &why)) return bad(why);
    return o;
}

TripRender::TripRender(RenderOptions options) : o_(std::move(options)) {}

bool TripRender::run() {
    auto failed = [this](const QString& text) {
        message_ = text;
        return false;
    };
    QString why;
    const std::optional<VideoFormat> format =
        formatFor(o_.outPath, o_.background == Background::Transparent, &why);
    if (!format) return failed(why);

    // The trip, read whole before anything runs.
    // A pipe or a device in its place is not waited on.
    const platform::OutsideFile tripFile = platform::readOutsideFile(o_.tripPath, model::MaxTripFileBytes);
    // Asked before the general check so that an oversized file gets its own message.
    if (tripFile.refusal == platform::ReadRefusal::TooLarge)
        return failed(QStringLiteral("操作記録が大きすぎます：%1").arg(o_.tripPath));
    if (!tripFile.ok()) return failed(QStringLiteral("操作記録を開けません：%1").arg(o_.tripPath));
    model::Trip trip;
    try {
        trip = model::parseTrip(tripFile.bytes);
    } catch (const model::TripRefused& e) {
        return failed(
            QStringLiteral("この操作記録は再生できません。%1 行目：%2").arg(e.line()).arg(e.reason()));
    }

    // The output's folder must exist; the file is written beside its final name.
    const QFileInfo out(o_.outPath);
    if (!out.absoluteDir().exists())
        return failed(QStringLiteral("出力先のフォルダがありません：%1").arg(out.absolutePath()));
    // Being in the same folder keeps the later rename within one file system. For "a.mp4" the name
    // is like ".a.mp4.Xy12ab.part", and the object deletes that file on every early return below.
    QTemporaryFile temp(
        out.absoluteDir().filePath(QStringLiteral(".") + out.fileName() + QStringLiteral(".XXXXXX.part")));
    if (!temp.open()) return failed(QStringLiteral("出力先に書けません：%1").arg(out.absolutePath()));

    // The program on the render's clock, with the render's sound and speech.
    RenderClock clock(QDateTime::currentDateTime());
    sound::AudioDevice device;
    AudioTimeline timeline;
    RenderMedia media(timeline, clock, device);
    RenderSpeech speech(timeline, clock, device, sound::speechSettingsFile());
    TerminalMessages messages;
    // Locals are destroyed in reverse order, so the program declared below goes first, then the
    // scope, and only then the services they use.
    platform::Services s;
    s.clock = &clock;
    s.media = &media;
    s.speech = &speech;
    s.messages = &messages;
    platform::ServicesScope scope(s);

    windows::Program program;
    program.start();
    windows::Form1& panel = *program.form1();
    panel.setScale(o_.scale); // for this render only: the view file stays
    panel.setBackdrop(backdropFor(o_.background));
    // For keying, the stop-name display's ground goes green too: only its dots
    // and the cells stand out.
    if (o_.background == Background::Green) panel.ChimeiCtl->setBackColor(0x00FF00);
    // Taken after the scale is set; the writer, the picture and capture() all keep to this one
    // size.
    const QSize size = panel.faceRect().size();

    VideoWriter writer;
    if (!writer.open(temp.fileName(), *format, size, o_.fps, &why)) return failed(why);

    const double frameMs = 1000.0 / o_.fps;
    media.setWaitStepMs(frameMs);
    // A 10 s trip is planned to end at 11000 ms, which is 330 frames at 30 fps.
    const double plannedEndMs = static_cast<double>(trip.lengthMs()) + TailMs;
    int framesDone = 0;
    int64_t audioDone = 0;
    bool finished = false, broken = false;
    double endMs = plannedEndMs;
    // Multiplying from zero, not adding frameMs again and again, keeps rounding errors from piling
    // up in long videos.
    auto frameTime = [&](int k) { return k * frameMs; };
    // One picture for every frame, the video's (even) size, drawn over each
    // time: a fresh picture a frame costs more than drawing it.
    const bool clear = o_.background == Background::Transparent;
    QImage img(QSize(size.width() + size.width() % 2, size.height() + size.height() % 2),
               clear ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    auto capture = [&]() {
        // The handler is run by hand so that what it updates is current in the picture about to be
        // drawn.
        if (panel.Timer1->isActive()) panel.Timer1_Timer();
        // The picture is reused and DrawChildren leaves out the panel's own window background, so
        // without this fill the last frame could show through.
        img.fill(clear ? Qt::transparent : Qt::black);
        panel.render(&img, QPoint(), QRegion(panel.faceRect()), QWidget::DrawChildren);
        // An odd edge is repeated into the added column or row.
        if (img.width() > size.width())
            for (int y = 0; y < size.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
                line[size.width()] = line[size.width() - 1];
            }
        // Done after the columns, so the copied row already holds the added column and the corner
        // is filled too.
        if (img.height() > size.height())
            std::memcpy(img.scanLine(size.height()), img.constScanLine(size.height() - 1),
                        static_cast<size_t>(img.bytesPerLine()));
        // The index is the count before this frame, so the first picture is 0.
        if (onFrame) onFrame(framesDone, img);
        if (!writer.writeFrame(img)) {
            broken = true;
            return;
        }
        ++framesDone;
        // The end is rounded from the start of the video, not frame by frame, so sound and picture
        // cannot drift apart. At 30 fps and 44100 Hz each frame brings 1470 samples, at 60 fps
        // 735.
        const int64_t audioUpTo =
            static_cast<int64_t>(std::llround(frameTime(framesDone) * AudioRate / 1000.0));
        std::vector<int16_t> pcm;
        timeline.mix(audioDone, audioUpTo - audioDone, pcm);
        if (!writer.writeAudio(pcm.data(), audioUpTo - audioDone)) broken = true;
        audioDone = audioUpTo;
        // The total follows endMs, which may grow once the trip is over and sounds still ring.
        if (onProgress) onProgress({framesDone, static_cast<int>(std::ceil(endMs / frameMs))});
    };
    // Before the clock passes a frame's time, the frame is filmed as the panel
    // stands: a wait films every frame it spans.
    clock.beforeAdvance = [&](double to) {
        // The comparison is strict: a frame due exactly at the target waits until the clock moves
        // on, so it shows what happens at that moment. Going from 0 to 100 ms at 30 fps films the
        // frames at 0, 33.3 and 66.7.
        while (!finished && !broken && frameTime(framesDone) < to) {
            if ((cancel && cancel->load()) || frameTime(framesDone) >= endMs) {
                finished = true;
                break;
            }
            capture();
        }
    };
    auto nextFrameAfterNow = [&] {
        const double now = clock.monotonicMs();
        // Gives a time after now even when now lies on a frame: at 30 fps both 33.3 and 50 give
        // 66.7. The tiny addition covers a division that lands just under a whole number, which
        // would otherwise return now itself and leave the clock standing.
        return (std::floor(now / frameMs + 1e-9) + 1.0) * frameMs;
    };

    windows::TripPlayer& player = program.player();
    double pendingDue = -1.0;
    player.setWaitHook([&](double due) {
        if (finished || broken) return;
        // While a long name scrolls, its loop moves the clock frame by frame.
        if (panel.ChimeiCtl->isScrolling()) {
            pendingDue = due;
            return;
        }
        // At most one frame per call, so events are handled between frames even in a long wait.
        clock.advanceTo(std::min(due, nextFrameAfterNow()));
    });
    panel.ChimeiCtl->setScrollIterationHook([&] {
        if (finished || broken) {
            // With the render over the clock is no longer moved here, so the scroll has to be
            // stopped for its loop to end.
            panel.ChimeiCtl->stopScrolling();
            return;
        }
        double to = nextFrameAfterNow();
        // Stops at the player's next due time if that comes before the next frame. A due time
        // already past, or the initial -1, is ignored.
        if (pendingDue > clock.monotonicMs()) to = std::min(to, pendingDue);
        clock.advanceTo(to);
        // Asked again because the advance just made may have filmed the last frame or failed to
        // write one.
        if (finished || broken) panel.ChimeiCtl->stopScrolling();
    });
    if (!player.play(trip, false, QFileInfo(o_.tripPath).fileName()))
        return failed(messages.last.isEmpty() ? QStringLiteral("操作記録を再生できません") : messages.last);

    while (!finished && !broken) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (finished || broken) break;
        if (!player.active()) {
            // The trip is over: the sounds it started may still ring.
            endMs = std::max(plannedEndMs, std::min(timeline.lastEndMs(), plannedEndMs + 60000.0));
            clock.advanceTo(nextFrameAfterNow());
        }
    }
    player.stop();
    // The hook refers to locals that are destroyed before the program is, so it is taken off here.
    panel.ChimeiCtl->setScrollIterationHook({});
    if (panel.ChimeiCtl->isScrolling()) panel.ChimeiCtl->stopScrolling();
    if (broken) return failed(writer.lastError());
    // A cancel also sets finished, so the flag itself tells it from a normal end. One that arrives
    // after the last frame still discards the video.
    if (cancel && cancel->load()) return failed(QStringLiteral("書き出しを取りやめました"));
    if (!writer.finish(&why)) return failed(why);
    temp.close();
    // Renamed over an older file of the name in one step; until now the name
    // held nothing of this render.
    if (std::rename(QFile::encodeName(temp.fileName()).constData(),
                    QFile::encodeName(o_.outPath).constData()) != 0)
        return failed(QStringLiteral("書き出したファイルを %1 にできませんでした").arg(o_.outPath));
    // Only after the rename: until then automatic removal is what clears away a failed render.
    temp.setAutoRemove(false);
    // A temporary file is created for its owner alone; this gives the video ordinary read rights
    // for others.
    QFile::setPermissions(o_.outPath,
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return true;
}

} // namespace render
