// A long trip: thousands of steps forward and back on a route of long names
// that scroll behind the 「次は」 prefix, with chimes and spoken announcements
// on the real sound back end (SDL's silent device), display clears clicked
// once and twice, and resets in between, in an order drawn from a fixed seed.
// At every point where no handler is half way, the panel must show what the
// display-clear toggle says; no more than one scroll loop may ever run; the
// trip must not hang; and the memory in use at the end must be within 1 MB of
// what it was after the first pass.
//
// SOAK_STEPS sets the number of steps (10,000 unless told).
#include "Fakes.h"
#include "NamedControls.h"
#include "RouteRows.h"
#include "SoakRoute.h"
#include "model/Hy3Format.h"
#include "platform/Colors.h"
#include "platform/core/Cp932.h"
#include "sound/SoundModule.h"
#include "sound/backends/RealBackends.h"
#include "windows/Form1.h"
#include "windows/Program.h"
#include "windows/frmCtl.h"
#include "windows/frmOption.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <malloc.h>
#include <set>
#include <thread>
#include <unistd.h>

using namespace testing_support;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// Bytes the program holds from the allocator, and its resident size.
struct Memory {
    long long inUse = 0;
    long long resident = 0;
    long long residentFiles = 0; // of which pages of mapped files (libraries, fonts)
};
Memory memoryNow() {
    Memory m;
    const struct mallinfo2 mi = mallinfo2();
    m.inUse = static_cast<long long>(mi.uordblks + mi.hblkhd);
    std::ifstream statm("/proc/self/statm");
    long long size = 0, pages = 0, shared = 0;
    statm >> size >> pages >> shared;
    m.resident = pages * sysconf(_SC_PAGESIZE);
    m.residentFiles = shared * sysconf(_SC_PAGESIZE);
    return m;
}

int stepsWanted() {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("SOAK_STEPS", &ok);
    return ok && n > 0 ? n : 10000;
}

// Long names, all wider than the display once the prefix stands before them,
// and two that fit.
const char* const kNames[] = {
    "市立総合病院前・中央図書館", "城北公園・文化センター入口", "若葉台ニュータウン中央",   "駅前",
    "県立緑ヶ丘高等学校正門前",   "みどり台三丁目・消防署前",   "北町二丁目・市民体育館前", "本町",
    "南口バスターミナル（乗換）", "市役所・税務署・法務局前",   "東部工業団地第二工区入口", "終点・車庫前",
};
constexpr int kStops = 12;

struct ReleaseCounter : QObject {
    std::function<void()> onRelease;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease) onRelease();
        return false;
    }
};

} // namespace

class Soak : public ::testing::Test {
  protected:
    void SetUp() override {
        services = std::make_unique<TestServices>();
        // The real sound and speech, on the silent device the tests run with.
        backends = sound::installRealBackends(sound::speechSettingsFile());
        const QString dir = services->dir.path();
        fareDir = dir + QStringLiteral("/fares");
        // One announcement a stop, each stepping the display, with the four chimes in turn.
        writeSoakRoute(fareDir, kNames);

        program = std::make_unique<windows::Program>();
        program->start();
        windows::frmOption& o = *program->frmOption();
        chooseSoakRouteAndSounds(o, fareDir);
        control<platform::OptionButton>(o, "Option2_3")
            ->setValue(true); // the pre-announcement chime by each record's flag
        control<platform::OptionButton>(o, "Option6_1")
            ->setValue(true); // chimes play on while the display moves on
        control<platform::OptionButton>(o, "Option7_1")->setValue(true);
        o.store(); // as the dialog's OK does
        // A click on the toggle is handled from the event loop, not from a step
        // of ours: it waits from the moment it is queued until its release
        // arrives, and runs from the button's release until the console's
        // handler has returned (this connection comes after the console's own).
        releases.onRelease = [this] { --clicksQueued; };
        control<platform::CheckBox>(ctl(), "Check1")->button()->installEventFilter(&releases);
        QObject::connect(control<platform::CheckBox>(ctl(), "Check1")->button(), &QAbstractButton::released,
                         [this] { running.push_back(loopLevel()); });
        QObject::connect(control<platform::CheckBox>(ctl(), "Check1")->button(), &QAbstractButton::clicked,
                         [this] { running.pop_back(); });
    }
    void TearDown() override {
        program.reset();
        backends.reset();
        services.reset();
    }

    windows::Form1& panel() { return *program->form1(); }
    windows::frmCtl& ctl() { return *program->frmCtl(); }
    model::DataIo& data() { return program->dataIo(); }

    void keypadReset(int section) {
        ctl().CommandButton1_Click(10);
        ctl().CommandButton1_Click(7);
        ctl().CommandButton1_Click(11);
        for (QChar ch : QString::number(section))
            ctl().CommandButton1_Click(ch.digitValue());
        ctl().Command1_Click(1);
    }
    // A click (or a double click) on the toggle that waits in the queue.
    void queueClick(bool twice) {
        QWidget* w = control<platform::CheckBox>(ctl(), "Check1")->button();
        const QPointF p = QRectF(w->rect()).center();
        auto post = [&](QEvent::Type type, Qt::MouseButtons held) {
            QCoreApplication::postEvent(
                w, new QMouseEvent(type, p, w->mapToGlobal(p), Qt::LeftButton, held, Qt::NoModifier));
        };
        post(QEvent::MouseButtonPress, Qt::LeftButton);
        post(QEvent::MouseButtonRelease, Qt::NoButton);
        ++clicksQueued;
        if (twice) {
            post(QEvent::MouseButtonDblClick, Qt::LeftButton);
            post(QEvent::MouseButtonRelease, Qt::NoButton);
            ++clicksQueued;
        }
    }

    static int loopLevel() { return QThread::currentThread()->loopLevel(); }
    // No handler is half way. A handler that began in the event loop this turn
    // runs in is still running only because it yields (a reset's pause, a name
    // being drawn); one that began further out waits beneath a scroll loop,
    // which is what the operator sees for as long as the line scrolls.
    bool settled() {
        return clicksQueued == 0 && std::find(running.begin(), running.end(), loopLevel()) == running.end();
    }
    bool nameDark() {
        const QRgb back = platform::toRgb(control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->BackColor());
        for (const QImage& img : {control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->visibleImage(),
                                  control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->displayArea()})
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (img.pixel(x, y) != back) return false;
        return true;
    }
    QString cell(int c) {
        return control<elements::M_Degit>(panel(), "Degit", static_cast<size_t>(c))->shownText();
    }
    // The panel is cleared and locked, or shows the current stop and is
    // usable, as the toggle says. Returns what is wrong, or nothing.
    std::string mismatch() {
        const bool cleared = control<platform::CheckBox>(ctl(), "Check1")->value() == 1;
        if (control<platform::CheckBox>(ctl(), "Check1")->button()->isChecked() != cleared)
            return "the toggle's look";
        for (QWidget* w : {static_cast<QWidget*>(control<platform::Frame>(ctl(), "Frame1_0")),
                           static_cast<QWidget*>(control<platform::Frame>(ctl(), "Frame1_1")),
                           static_cast<QWidget*>(control<platform::CommandButton>(ctl(), "Command2_0")),
                           static_cast<QWidget*>(control<platform::CommandButton>(ctl(), "Command2_1")),
                           static_cast<QWidget*>(control<platform::Frame>(ctl(), "Frame6"))})
            if (w->isEnabled() == cleared) return std::string("the lock of ") + w->metaObject()->className();
        if (panel().Timer1->isActive() == cleared) return "the clock";
        const int row = data().CurrentRow + 1;
        if (cleared) {
            if (!nameDark()) return "a name on a cleared panel";
            for (int c = 1; c <= 30; ++c)
                if (!cell(c).isEmpty()) return "a fare on a cleared panel";
            if (!control<elements::M_Degit>(panel(), "TimeDegit_0")->shownText().isEmpty())
                return "the time on a cleared panel";
        } else {
            if (nameDark()) return "no name on a shown panel";
            if (control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->currentText() != data().row(row).Name)
                return "another stop's name";
            if (cell(30) != QString::number(100 + 10 * (row + 30))) return "another stop's fares";
        }
        if (control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->scrollDepth() > 1)
            return "two scroll loops";
        return {};
    }

    // One step of the trip, run from the event loop; the next is queued first,
    // so the trip goes on inside a scroll loop this step starts.
    void tick() {
        ++progress;
        if (stopping) return;
        if (!settled()) {
            // A handler is half way (a reset's pause, a stop name's yield):
            // come back once it has moved on. One that never does has hung.
            if (++waiting > 30000) {
                failures.push_back("after action " + std::to_string(actions) + " (" + lastAction +
                                   "): a handler never came back from its yield");
                waiting = 0;
                steps = wanted;
            } else {
                QTimer::singleShot(1, &ctl(), [this] { tick(); });
                ++deferred;
                return;
            }
        }
        waiting = 0;
        if (checkDue && !checkArmed) {
            // The check is taken once everything the last action left waiting
            // has run (a clear's own follow-up, say): they come before this.
            checkArmed = true;
            QTimer::singleShot(0, &ctl(), [this] { tick(); });
            return;
        }
        if (checkDue) {
            checkDue = false;
            checkArmed = false;
            const std::string wrong = mismatch();
            ++checks;
            if (!wrong.empty() && failures.size() < 10)
                failures.push_back("after action " + std::to_string(actions) + " (" + lastAction +
                                   "): " + wrong);
        }
        if (steps >= wanted) {
            // Handlers waiting beneath the scroll may start another one as they
            // finish: every scroll is stopped until the trip has unwound.
            stopping = true;
            QObject::connect(&stopper, &QTimer::timeout, [this] {
                control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->stopScrolling();
            });
            stopper.start(10);
            control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->stopScrolling();
            trip.quit();
            return;
        }
        // The first pass: every kind of action done, every chime heard (the
        // MIDI one loads its instruments once), the route run over; what the
        // program holds from then on must not grow.
        if (!firstPass && steps >= std::min(wanted / 2, std::max(wanted / 10, 500)) && kinds.size() >= 12) {
            firstPass = true;
            afterFirstPass = memoryNow();
        }
        QTimer::singleShot(0, &ctl(), [this] { tick(); });
        services->clock.mono += random.bounded(250); // time for the line to move
        running.push_back(loopLevel());
        act();
        running.pop_back();
        ++actions;
        checkDue = true;
    }

    // An operator's action, drawn at random among those the console allows now.
    void act() {
        lastAction.clear();
        act(lastAction);
        kinds.insert(lastAction);
    }
    void act(std::string& lastAction) {
        if (actions == 0) {
            // The first stop's name scrolls: the trip starts inside its scroll.
            lastAction = "the first reset";
            keypadReset(1);
            return;
        }
        const bool cleared = control<platform::CheckBox>(ctl(), "Check1")->value() == 1;
        const int roll = static_cast<int>(random.bounded(100));
        if (cleared || roll < 12) {
            // The operator clicks while the console is busy: the click waits
            // for the next yield of whatever runs (a step, a reset, a name
            // being drawn), or for the console to be idle again.
            const bool twice = random.bounded(3) == 0;
            queueClick(twice);
            lastAction = twice ? "double click on the clear" : "click on the clear";
            if (!cleared && random.bounded(3) != 0) {
                lastAction += ", handled inside a ";
                operate(lastAction);
            }
        } else if (roll < 14) {
            lastAction = "clear set by the program";
            control<platform::CheckBox>(ctl(), "Check1")->setValue(1);
        } else {
            operate(lastAction);
        }
    }
    // A step, an announcement or a reset, as the console allows.
    void operate(std::string& lastAction) {
        const int roll = static_cast<int>(random.bounded(100));
        if (roll < 4) {
            const bool clickInPause = random.bounded(3) == 0;
            lastAction += clickInPause ? "reset with a click during its pause" : "reset";
            services->clock.onSleep = [this, clickInPause](int ms) {
                if (ms == 3000 && clickInPause) queueClick(random.bounded(3) == 0);
            };
            keypadReset(1 + static_cast<int>(random.bounded(kStops - 1)));
            services->clock.onSleep = nullptr;
        } else if (roll < 13 && control<platform::CommandButton>(ctl(), "cmdTapeNext")->isEnabled() &&
                   control<platform::Frame>(ctl(), "grpM_Tape")->isEnabled()) {
            const bool next = random.bounded(3) != 0;
            lastAction += next ? "announcement forward" : "announcement back";
            ++steps;
            ++announced;
            if (next)
                ctl().cmdTapeNext_Click();
            else
                ctl().cmdTapeBack_Click();
        } else {
            // Forward more often than back, so the trip reaches both ends.
            const int index = random.bounded(5) < 3 ? 1 : 0;
            lastAction += index == 1 ? "step forward" : "step back";
            ++steps;
            ctl().Command2_Click(index);
        }
    }

    std::unique_ptr<TestServices> services;
    std::unique_ptr<sound::RealBackends> backends;
    std::unique_ptr<windows::Program> program;
    QString fareDir;

    QRandomGenerator random{20261220};
    QEventLoop trip;
    QTimer stopper;
    const int wanted = stepsWanted();
    int steps = 0, actions = 0, checks = 0, deferred = 0, announced = 0;
    int clicksQueued = 0;
    int waiting = 0;          // turns in a row a handler has been half way
    std::vector<int> running; // the event-loop level each running handler of ours began in
    bool checkDue = false, checkArmed = false, stopping = false, firstPass = false;
    ReleaseCounter releases;
    std::string lastAction;
    std::set<std::string> kinds; // of actions done so far
    std::vector<std::string> failures;
    std::atomic<long long> progress{0};
    Memory afterFirstPass;
};

TEST_F(Soak, ALongTripOfStepsClearsAndResets) {
    ASSERT_TRUE(backends->device().isOpen());
    ASSERT_TRUE(program->tape().SpeechAvailable()) << "the speech engine did not load";

    // A trip that stops moving for a minute has hung: say where, and end the run.
    std::atomic<bool> done{false};
    std::thread watchdog([&] {
        long long seen = -1;
        auto still = std::chrono::steady_clock::now();
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const long long now = progress;
            if (now != seen) {
                seen = now;
                still = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - still > std::chrono::seconds(60)) {
                std::fprintf(stderr, "soak: no progress for 60 s after action %d (%s)\n", actions,
                             lastAction.c_str());
                std::abort();
            }
        }
    });
    const auto began = std::chrono::steady_clock::now();
    QTimer::singleShot(0, &ctl(), [this] { tick(); });
    trip.exec();
    // Whatever still waits in the queue runs.
    QCoreApplication::processEvents();
    stopper.stop();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    done = true;
    watchdog.join();
    const Memory end = memoryNow();

    EXPECT_GE(steps, wanted);
    EXPECT_TRUE(firstPass);
    EXPECT_GT(announced, 0);
    EXPECT_TRUE(failures.empty()) << [&] {
        std::string all;
        for (const std::string& f : failures)
            all += f + "\n";
        return all;
    }();
    EXPECT_GT(checks, wanted / 2);
    EXPECT_EQ(control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->peakScrollDepth(), 1);
    EXPECT_FALSE(control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->isScrolling());
    EXPECT_TRUE(services->messages.shown.empty());
    // The chimes went to the sound device: route setting, stepping, pre-announcement.
    for (const char* alias : {"MFD-3010S1", "MFD-3010S2", "MFD-3010S3"})
        EXPECT_NE(backends->media().sound(QString::fromLatin1(alias)), nullptr) << alias;
    const long long grew = end.inUse - afterFirstPass.inUse;
    std::printf("soak: %d steps (%d by announcements), %d actions, %d checks, %d deferred turns in %.1f s; "
                "memory in use %.2f MB after "
                "the first pass, %.2f MB at the end (%+lld bytes); resident %.1f MB then %.1f MB (of which "
                "mapped files %.1f MB then %.1f MB)\n",
                steps, announced, actions, checks, deferred, seconds, afterFirstPass.inUse / 1048576.0,
                end.inUse / 1048576.0, grew, afterFirstPass.resident / 1048576.0, end.resident / 1048576.0,
                afterFirstPass.residentFiles / 1048576.0, end.residentFiles / 1048576.0);
    // The sanitizer's allocator keeps freed memory aside on purpose; its own
    // leak check covers that build.
    if (!kSanitized) {
        EXPECT_LT(grew, 1024 * 1024);
    }
}
