// Makes the user guide's pictures from the real windows, or checks that the
// committed ones still show the program as it is.
//
//   guide_pictures --write DIR   draws every picture into DIR (docs/images)
//   guide_pictures --check DIR   draws them again and compares each with the
//                                one in DIR; fails on any visible difference
//
// The program runs in this process on Qt's offscreen platform, with the
// seams faked as in the unit tests: a clock stopped at 09:05 that moves only
// when told (so the panel's clock, the lamp test and the scroll position come
// out the same on every machine), no sound, pre-answered file dialogs. The
// settings are a first start's, as the launcher writes them, with the samples
// copied into a fixed folder. Controls are found by their object names, the
// names the windows give them ("Command2_1" for データ送り); a name that is not
// there, a window that does not open and two pictures that come out the same
// stop the run with the reason.
#include "Fakes.h"
#include "NamedControls.h"
#include "windows/Form1.h"
#include "windows/Program.h"
#include "windows/frmCtl.h"
#include "windows/frmOption.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLockFile>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

using testing_support::control;

namespace {

using testing_support::TestServices;

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const QString& why) {
    throw Failure(why.toStdString());
}

// ---- finding controls by name ----

QWidget* findNamed(QWidget* window, const QString& name) {
    if (window->objectName() == name) return window;
    return window->findChild<QWidget*>(name);
}

QWidget* control(QWidget* window, const QString& name) {
    QWidget* w = findNamed(window, name);
    if (!w) fail(QStringLiteral("no control named %1 in the window %2").arg(name, window->objectName()));
    return w;
}

// The deepest visible widget under a point of w: what a mouse press there
// reaches.
QWidget* under(QWidget* w, QPoint& p) {
    for (;;) {
        QWidget* child = w->childAt(p);
        if (!child || !child->isVisible()) return w;
        p = child->mapFrom(w, p);
        w = child;
    }
}

void settle(int ms = 30) {
    QElapsedTimer t;
    t.start();
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    } while (t.elapsed() < ms);
}

// A click at a point of the control (its middle unless given), reaching what
// a mouse press there reaches.
void click(QWidget* window, const QString& name, std::optional<QPoint> at = std::nullopt) {
    QWidget* w = control(window, name);
    if (!w->isVisible()) fail(QStringLiteral("the control %1 is not on screen").arg(name));
    if (!w->isEnabled()) fail(QStringLiteral("the control %1 cannot be used now").arg(name));
    QPoint p = at.value_or(w->rect().center());
    QWidget* target = under(w, p);
    QTest::mouseClick(target, Qt::LeftButton, {}, p);
    settle();
}

// A double-click on the frame's own background, not on anything in it.
void doubleClickBackground(QWidget* window, const QString& name) {
    QWidget* frame = control(window, name);
    for (int y = frame->height() - 3; y > 0; y -= 2)
        for (int x = 3; x < frame->width(); x += 2) {
            QPoint p(x, y);
            if (frame->childAt(p)) continue;
            QTest::mouseDClick(frame, Qt::LeftButton, {}, p);
            settle();
            return;
        }
    fail(QStringLiteral("the frame %1 has no empty background").arg(name));
}

QWidget* topLevel(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name) {
            if (!w->isVisible()) fail(QStringLiteral("the window %1 is not open").arg(name));
            return w;
        }
    fail(QStringLiteral("there is no window %1").arg(name));
}

// ---- the pictures ----

class Pictures {
  public:
    void add(const QString& name, const QImage& image) {
        if (image.isNull()) fail(QStringLiteral("the picture %1 came out empty").arg(name));
        QImage rgb = image.convertToFormat(QImage::Format_RGB32);
        for (const auto& [other, picture] : shots_)
            if (picture == rgb)
                fail(QStringLiteral("the pictures %1 and %2 came out the same").arg(other, name));
        shots_.emplace_back(name, rgb);
        std::printf("%s (%dx%d)\n", qPrintable(name), rgb.width(), rgb.height());
        std::fflush(stdout);
    }
    const std::vector<std::pair<QString, QImage>>& all() const { return shots_; }

  private:
    std::vector<std::pair<QString, QImage>> shots_;
};

QImage grabWindow(QWidget* w) {
    settle();
    return w->grab().toImage();
}

// The whole screen as a person sees it: the desktop dark, each window where
// the program put it.
QImage grabScreen(const std::vector<QWidget*>& windows) {
    settle();
    const QRect screen = windows.front()->screen()->geometry();
    QImage image(screen.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    for (QWidget* w : windows)
        if (w->isVisible()) p.drawImage(w->geometry().topLeft() - screen.topLeft(), w->grab().toImage());
    return image;
}

// A visible difference: pixels that differ by more than a faint shade.
int visibleDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return a.width() * a.height() + 1;
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int d =
                std::max({std::abs(qRed(pa[x]) - qRed(pb[x])), std::abs(qGreen(pa[x]) - qGreen(pb[x])),
                          std::abs(qBlue(pa[x]) - qBlue(pb[x]))});
            if (d > 40) ++count;
        }
    }
    return count;
}

// ---- the samples, as a first start has them ----

void copyTree(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString dst = to + QStringLiteral("/") + QDir(from).relativeFilePath(src);
        QDir().mkpath(QFileInfo(dst).path());
        QFile::remove(dst);
        if (!QFile::copy(src, dst)) fail(QStringLiteral("cannot copy %1").arg(src));
    }
}

// The first settings file the launcher writes, for a user folder at ROOT.
void writeFirstSettings(const QString& hy3tool, const QString& root, const QString& out) {
    const QStringList args = {QStringLiteral("settings"),
                              QStringLiteral("--fare-folder"),
                              root + QStringLiteral("/routes"),
                              QStringLiteral("--announce-folder"),
                              root + QStringLiteral("/announcements"),
                              QStringLiteral("--sound"),
                              QStringLiteral("route=") + root + QStringLiteral("/sounds/route-set.wav"),
                              QStringLiteral("--sound"),
                              QStringLiteral("reset=") + root + QStringLiteral("/sounds/key-click.wav"),
                              QStringLiteral("--step-sound-column"),
                              QStringLiteral("31"),
                              QStringLiteral("--sound"),
                              QStringLiteral("step1=") + root + QStringLiteral("/sounds/step.wav"),
                              QStringLiteral("--sound"),
                              QStringLiteral("step2=") + root + QStringLiteral("/sounds/step-terminal.wav"),
                              QStringLiteral("--sound"),
                              QStringLiteral("announce=") + root + QStringLiteral("/sounds/announce.mid"),
                              QStringLiteral("--ticket-plugin"),
                              root + QStringLiteral("/plugins/full.4SP"),
                              QStringLiteral("--console-position"),
                              QStringLiteral("-30000,-30000"),
                              out};
    QProcess p;
    p.start(hy3tool, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        fail(QStringLiteral("hy3tool settings failed: ") + QString::fromLocal8Bit(p.readAllStandardError()));
    // The fixed date the ticket page shows is the day of the first start; the
    // pictures' first start is always on the same day. The date is the text
    // right before the last 280 bytes (its count, then 10 bytes).
    QFile f(out);
    if (!f.open(QIODevice::ReadWrite)) fail(QStringLiteral("cannot open ") + out);
    QByteArray bytes = f.readAll();
    const qsizetype at = bytes.size() - 280 - 12;
    if (at < 0 || bytes.mid(at, 2) != QByteArray("\x0a\x00", 2))
        fail(QStringLiteral("the first settings file has no start date where it should"));
    bytes.replace(at + 2, 10, QByteArray("2026/12/20"));
    f.seek(0);
    f.write(bytes);
}

// ---- the walk through the guide ----

// The walk is a list of actions, each one click or one picture, handed out one
// at a time from the event loop. An action runs alone: while it is running
// (the program yields inside its handlers) no other one starts. An action
// that leaves the program in a scroll loop (a long name) is over once the
// loop runs, and the next action runs inside it, as the user's next click
// would.
class Guide {
  public:
    Guide(TestServices& services, windows::Program& program, Pictures& pictures)
        : services_(services), program_(program), pictures_(pictures) {}

    void run() {
        QObject context;
        std::exception_ptr error;
        bool finished = false, busy = false;
        size_t next = 0;
        int token = 0, depthAtStart = 0;
        actions_.push_back([&] {
            finished = true;
            scrollDepthNow()
                ? control<elements::ChimeiCtl_DX>(*program_.form1(), "ChimeiCtl")->stopScrolling()
                : void();
        });
        std::function<void()> dispatch;
        dispatch = [&] {
            if (error || finished) return;
            QTimer::singleShot(10, &context, dispatch);
            if (busy) {
                if (scrollDepthNow() <= depthAtStart) return;
                busy = false;
            }
            if (next >= actions_.size()) return;
            auto action = actions_[next++];
            const int mine = ++token;
            busy = true;
            depthAtStart = scrollDepthNow();
            try {
                action();
            } catch (...) {
                error = std::current_exception();
                control<elements::ChimeiCtl_DX>(*program_.form1(), "ChimeiCtl")->stopScrolling();
            }
            if (token == mine) busy = false;
            if (repeatAction_) {
                repeatAction_ = false;
                --next;
            }
        };
        QTimer::singleShot(0, &context, dispatch);
        QElapsedTimer t;
        t.start();
        while (!finished && !error && t.elapsed() < 150000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        control<elements::ChimeiCtl_DX>(*program_.form1(), "ChimeiCtl")->stopScrolling();
        settle();
        if (error) std::rethrow_exception(error);
        if (!finished) fail(QStringLiteral("the walk through the guide did not finish"));
    }

    void plan() {
        shotScreen(QStringLiteral("start"));
        shot(QStringLiteral("console"), Console);
        // Route 12 from section 4 on the digit lists: a blank digit's first
        // click gives 0.
        clicks(2, Console, QStringLiteral("List2_3"));
        clicks(3, Console, QStringLiteral("List2_4"));
        clicks(5, Console, QStringLiteral("List3_2"));
        shot(QStringLiteral("entry-lists"), Console);
        // The lamp test is taken inside the reset's three-second pause.
        act([this] {
            bool lampTest = false;
            services_.clock.onSleep = [this, &lampTest](int ms) {
                if (ms != 3000) return;
                lampTest = true;
                pictures_.add(QStringLiteral("reset-lamp-test"), grabWindow(window(Panel)));
            };
            click(window(Console), QStringLiteral("Command1_0"));
            services_.clock.onSleep = nullptr;
            if (!lampTest) fail(QStringLiteral("the reset made no three-second pause"));
        });
        shot(QStringLiteral("route-12-first-stop"), Panel);
        clicks(2, Console, QStringLiteral("Command2_1"));
        shot(QStringLiteral("route-12-stepped"), Panel);
        // ｽｸﾛｰﾙ速度 faster: the bar's minimum sits at the right, so its left
        // arrow raises the value.
        for (int k = 0; k < 4; ++k)
            act([this] {
                QWidget* bar = control(window(Console), QStringLiteral("HScroll1_0"));
                click(window(Console), QStringLiteral("HScroll1_0"), QPoint(4, bar->height() / 2));
            });
        // On to 市民体育館・総合運動公園前, a name that scrolls.
        clicks(6, Console, QStringLiteral("Command2_1"));
        wait(7000);
        shot(QStringLiteral("long-name-scrolls"), Panel);
        shot(QStringLiteral("console-scroll-speed"), Console);
        clicks(1, Console, QStringLiteral("Check1"));
        wait(100);
        shot(QStringLiteral("display-cleared"), Panel);
        clicks(1, Console, QStringLiteral("Check1"));
        clicks(1, Console, QStringLiteral("Option4_1"));
        shot(QStringLiteral("backlight-on1"), Panel);
        // ON2 shows the same built-in face and label colour as ON1 until the
        // options give it its own, so it has no picture of its own.
        clicks(1, Console, QStringLiteral("Option4_0"));
        // Route 91 on the keypad, with the late-night fare.
        act([this] { doubleClickBackground(window(Console), QStringLiteral("Frame1_0")); });
        keypad({10, 9, 1, 11, 1});
        shot(QStringLiteral("entry-keypad"), Console);
        clicks(1, Console, QStringLiteral("Check2"));
        clicks(1, Console, QStringLiteral("Command1_1"));
        clicks(5, Console, QStringLiteral("Command2_1"));
        wait(9000);
        shot(QStringLiteral("late-night-fare"), Panel);
        clicks(1, Console, QStringLiteral("Check2"));
        // Route 1 with its announcements: 送り speaks the next one and, when
        // its step flag says so, steps the display.
        keypad({10, 1, 11, 1});
        clicks(1, Console, QStringLiteral("Command1_1"));
        clicks(2, Console, QStringLiteral("cmdTapeNext"));
        wait(600);
        shot(QStringLiteral("announcements"), Console);
        shot(QStringLiteral("announcements-panel"), Panel);
        shotScreen(QStringLiteral("../screenshot"));
        // Route 3, imported from the sample GTFS-JP feed: two stops to a
        // ticket number.
        keypad({10, 3, 11, 1});
        clicks(1, Console, QStringLiteral("Command1_1"));
        clicks(5, Console, QStringLiteral("Command2_1"));
        wait(100);
        shot(QStringLiteral("import-route-3"), Panel);
        // The options dialog, page by page, then the ticket preview.
        act([this] {
            bool opened = false;
            services_.desktop.whileModal = [this, &opened](QDialog& dialog) {
                opened = true;
                options(dialog);
            };
            click(window(Console), QStringLiteral("Command4"));
            services_.desktop.whileModal = nullptr;
            if (!opened) fail(QStringLiteral("設定... opened no options dialog"));
        });
        // The preview itself: ">>" opens it beside the console, and the next
        // stop shown draws its ticket.
        clicks(1, Console, QStringLiteral("Check4"));
        clicks(1, Console, QStringLiteral("Command2_0"));
        wait(100);
        shot(QStringLiteral("ticket-preview"), Console);
    }

  private:
    enum Window { Panel, Console };
    QWidget* window(Window w) {
        return topLevel(w == Panel ? QStringLiteral("Form1") : QStringLiteral("frmCtl"));
    }
    int scrollDepthNow() {
        return control<elements::ChimeiCtl_DX>(*program_.form1(), "ChimeiCtl")->scrollDepth();
    }
    void act(std::function<void()> f) { actions_.push_back(std::move(f)); }
    // The panel's clock shows the time from its first tick on; the walk is
    // faster than a second, so the tick a person would have seen by then is
    // given before each picture (the clock stands at 09:05, so whether the
    // real timer also ticked changes nothing).
    void clockTick() {
        if (program_.form1()->Timer1->isActive()) program_.form1()->Timer1_Timer();
    }
    void shot(const QString& name, Window w) {
        act([this, name, w] {
            clockTick();
            pictures_.add(name, grabWindow(window(w)));
        });
    }
    void shotScreen(const QString& name) {
        act([this, name] {
            clockTick();
            pictures_.add(name, grabScreen({window(Panel), window(Console)}));
        });
    }
    void clicks(int n, Window w, const QString& name) {
        for (int k = 0; k < n; ++k)
            act([this, w, name] { click(window(w), name); });
    }
    void keypad(std::initializer_list<int> keys) {
        for (int k : keys)
            clicks(1, Console, QStringLiteral("CommandButton1_%1").arg(k));
    }
    // The clock runs on by ms, one refresh (16 ms) at each turn of the scroll
    // loop, so a scrolling name moves exactly as far as it would in that time
    // on every machine. Outside the waits the loop turns without the clock
    // moving, and the name stands still.
    void wait(int ms) {
        act([this, ms] { clockBudget_ += ms; });
        // The walk goes on only once the time has passed: while a scroll loop
        // runs, this action comes again after each of its turns; without one,
        // nothing moves with the clock and it passes at once.
        act([this] {
            if (clockBudget_ <= 0) return;
            if (scrollDepthNow() == 0) {
                advanceClock(clockBudget_);
                return;
            }
            if (++repeats_ > 200000) fail(QStringLiteral("the scroll loop stopped taking the clock on"));
            repeatAction_ = true;
        });
    }
    void advanceClock(int ms) {
        services_.clock.mono += ms;
        clockBudget_ -= ms;
    }

    void options(QDialog& dialog) {
        if (dialog.objectName() != QStringLiteral("frmOption"))
            fail(QStringLiteral("設定... opened %1, not the options dialog").arg(dialog.objectName()));
        if (!dialog.isVisible()) fail(QStringLiteral("the options dialog is not on screen"));
        for (int page = 0; page < 6; ++page) {
            click(&dialog, QStringLiteral("Option1_%1").arg(page));
            pictures_.add(QStringLiteral("options-page-%1").arg(page + 1), grabWindow(&dialog));
        }
        // On the last page, the ticket preview with the sample plugin.
        click(&dialog, QStringLiteral("chkUseSeiriPrev"));
        pictures_.add(QStringLiteral("options-ticket-preview"), grabWindow(&dialog));
        click(&dialog, QStringLiteral("Command4")); // OK
        if (dialog.isVisible()) fail(QStringLiteral("OK did not close the options dialog"));
    }

    TestServices& services_;
    windows::Program& program_;
    Pictures& pictures_;
    std::vector<std::function<void()>> actions_;
    int clockBudget_ = 0;
    bool repeatAction_ = false;
    int repeats_ = 0;

  public:
    // The scroll loop's turns take the clock on by the waits' time only.
    void takeOverScrollClock() {
        control<elements::ChimeiCtl_DX>(*program_.form1(), "ChimeiCtl")->setScrollIterationHook([this] {
            if (clockBudget_ > 0) advanceClock(std::min(16, clockBudget_));
        });
    }
};

int usage() {
    std::fputs("usage: guide_pictures --write DIR | --check DIR\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // An offscreen screen of 1024 x 768 without window frames, as a small
    // desktop's screen under an X server without a window manager.
    QTemporaryDir platformDir;
    const QString screenFile = platformDir.path() + QStringLiteral("/screen.json");
    QFile screen(screenFile);
    if (!screen.open(QIODevice::WriteOnly)) return 1;
    screen.write(R"({"windowFrameMargins": false, "screens": [{"name": "guide", "x": 0, "y": 0,
        "width": 1024, "height": 768, "logicalDpiX": 96, "logicalDpiY": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    screen.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screenFile.toLocal8Bit());
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QStringList args = app.arguments();
    if (args.size() != 3 || (args[1] != QStringLiteral("--write") && args[1] != QStringLiteral("--check")))
        return usage();
    const bool check = args[1] == QStringLiteral("--check");
    const QString images = QDir(args[2]).absolutePath();

    // The user folder the pictures show, the same on every machine; one run
    // at a time.
    const QString home = QStringLiteral("/tmp/mirutasu-guide");
    QLockFile lock(home + QStringLiteral(".lock"));
    if (!lock.tryLock(60000)) {
        std::fputs("guide_pictures: another run holds /tmp/mirutasu-guide.lock\n", stderr);
        return 1;
    }
    const QString root = home + QStringLiteral("/.local/share/MFD-3010");
    Pictures pictures;
    try {
        QDir(home).removeRecursively();
        for (const char* part : {"routes", "announcements", "sounds", "plugins"})
            copyTree(QStringLiteral(SAMPLES_BUILD_DIR "/") + QLatin1String(part),
                     root + QStringLiteral("/") + QLatin1String(part));
        QDir().mkpath(root + QStringLiteral("/routes"));
        TestServices services;
        writeFirstSettings(QStringLiteral(HY3TOOL), root,
                           services.dir.path() + QStringLiteral("/MFD-3010.in4"));
        QDir::setCurrent(root + QStringLiteral("/routes"));
        {
            windows::Program program;
            program.start();
            settle(100);
            Guide guide(services, program, pictures);
            guide.takeOverScrollClock();
            guide.plan();
            guide.run();
        }
    } catch (const Failure& e) {
        std::fprintf(stderr, "guide_pictures: %s\n", e.what());
        return 1;
    }

    int bad = 0;
    for (const auto& [name, image] : pictures.all()) {
        const QString path = images + QStringLiteral("/") + name + QStringLiteral(".png");
        if (check) {
            const QImage committed(path);
            if (committed.isNull()) {
                std::fprintf(stderr, "guide_pictures: %s is missing\n", qPrintable(path));
                ++bad;
                continue;
            }
            const int d = visibleDifference(committed.convertToFormat(QImage::Format_RGB32), image);
            if (d > 0) {
                const QString fresh =
                    QDir::tempPath() + QStringLiteral("/guide-") + QFileInfo(path).fileName();
                image.save(fresh);
                std::fprintf(stderr,
                             "guide_pictures: %s differs from the program in %d pixels (the program's: %s); "
                             "make the pictures again with tools/guide-screenshots.sh\n",
                             qPrintable(path), d, qPrintable(fresh));
                ++bad;
            }
        } else if (!image.save(path)) {
            std::fprintf(stderr, "guide_pictures: cannot write %s\n", qPrintable(path));
            ++bad;
        }
    }
    return bad ? 1 : 0;
}
