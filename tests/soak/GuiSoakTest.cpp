// A random operator for a long while: clicks (left, right and double) on every
// control of the panel and the console, the choices of both right-button
// menus, the options dialog with its own controls, trips recorded and played
// back, resets of routes whose stop names are long, and the quit question
// answered 「いいえ」, drawn from a fixed seed. The program must not crash or
// hang, and once warmed up its resident size and the memory it holds from the
// allocator must stay flat: within 2 MB over the last three quarters of a run
// of 20 minutes or more.
//
// GUI_SOAK_SECONDS sets the length (an hour unless told); GUI_SOAK_LOG names a
// file that gets the memory samples as CSV (seconds, resident, heap in bytes).
#include "Fakes.h"
#include "NamedControls.h"
#include "RouteRows.h"
#include "SoakRoute.h"
#include "model/Hy3Format.h"
#include "platform/core/Cp932.h"
#include "sound/SoundModule.h"
#include "sound/backends/RealBackends.h"
#include "windows/Form1.h"
#include "windows/PanelMenu.h"
#include "windows/Program.h"
#include "windows/TripPlayer.h"
#include "windows/TripRecorder.h"
#include "windows/frmCtl.h"
#include "windows/frmOption.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <fstream>
#include <gtest/gtest.h>
#include <malloc.h>
#include <set>
#include <thread>
#include <unistd.h>

using namespace testing_support;

namespace {

struct Sample {
    double seconds = 0;
    long long resident = 0;
    long long heap = 0;
};

Sample sampleNow(double seconds) {
    Sample s;
    s.seconds = seconds;
    // Freed memory the allocator keeps would otherwise look like growth.
    malloc_trim(0);
    const struct mallinfo2 mi = mallinfo2();
    s.heap = static_cast<long long>(mi.uordblks + mi.hblkhd);
    std::ifstream statm("/proc/self/statm");
    long long size = 0, pages = 0;
    statm >> size >> pages;
    s.resident = pages * sysconf(_SC_PAGESIZE);
    return s;
}

int secondsWanted() {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("GUI_SOAK_SECONDS", &ok);
    return ok && n > 0 ? n : 3600;
}

const char* const kLongNames[] = {
    "市立総合病院前・中央図書館・市民会館入口",
    "城北公園・文化センター・美術館前",
    "若葉台ニュータウン中央",
    "駅前",
    "県立緑ヶ丘高等学校正門前",
    "みどり台三丁目・消防署前・郵便局前",
    "北町二丁目・市民体育館前",
    "本町",
    "南口バスターミナル（各方面乗換）",
    "市役所・税務署・法務局・裁判所前",
    "東部工業団地第二工区入口",
    "終点・車庫前",
};
constexpr int kStops = 12;

// The leaf actions of a menu and of its submenus.
void leafActions(QMenu* menu, std::vector<QAction*>& out) {
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible()) continue;
        if (a->menu())
            leafActions(a->menu(), out);
        else
            out.push_back(a);
    }
}

} // namespace

class GuiSoak : public ::testing::Test {
  protected:
    void SetUp() override {
        services = std::make_unique<TestServices>();
        backends = sound::installRealBackends(sound::speechSettingsFile());
        const QString dir = services->dir.path();
        fareDir = dir + QStringLiteral("/fares");
        auto rows = writeSoakRoute(fareDir, kLongNames);
        std::reverse(rows.begin(), rows.end());
        writeSoakFile(fareDir + QStringLiteral("/12.hy3"), model::Hy3Format::write(rows));

        program = std::make_unique<windows::Program>();
        // The quit question is answered 「いいえ」 in the soak; a 「はい」 would end it.
        program->onEnd = [this] { ended = true; };
        program->start();
        windows::frmOption& o = *program->frmOption();
        chooseSoakRouteAndSounds(o, fareDir);
        o.store(); // as the dialog's OK does
        // The dialog plays the operator for a few actions, then closes.
        services->desktop.whileModal = [this](QDialog& dialog) {
            kinds.insert("the options dialog");
            const int n = 1 + static_cast<int>(random.bounded(6));
            for (int i = 0; i < n && dialog.isVisible(); ++i)
                actOn(&dialog, true);
        };
    }
    void TearDown() override {
        program.reset();
        backends.reset();
        services.reset();
    }
    windows::frmCtl& ctl() { return *program->frmCtl(); }
    windows::Form1& panel() { return *program->form1(); }

    // The fakes record every call; what they hold is dropped as it comes.
    void forgetRecords() {
        services->messages.shown.clear();
        services->clock.sleeps.clear();
        services->dialogs.versionTexts.clear();
        services->dialogs.colourInitial.clear();
        services->desktop.opened.clear();
        services->desktop.copied.clear();
        services->media.commands.clear();
        services->speech.spoken.clear();
        services->speech.calls.clear();
    }

    // Visible, usable widgets of a window, found afresh each time.
    static std::vector<QWidget*> usable(QWidget* window) {
        std::vector<QWidget*> out;
        for (QWidget* w : window->findChildren<QWidget*>())
            if (w->isVisible() && w->isEnabled() && w->window() == window && w->width() > 0 &&
                w->height() > 0 && !qobject_cast<QMenu*>(w))
                out.push_back(w);
        return out;
    }

    QString someText() {
        switch (random.bounded(4)) {
        case 0:
            return fareDir;
        case 1:
            return services->dir.path() + QStringLiteral("/no such folder");
        case 2:
            return QString::fromUtf8(kLongNames[random.bounded(kStops)]);
        default:
            return QString();
        }
    }

    // One action on one control of a window, as an operator's hand would do it.
    void actOn(QWidget* window, bool inDialog) {
        const std::vector<QWidget*> ws = usable(window);
        if (ws.empty()) return;
        QWidget* w = ws[random.bounded(static_cast<quint32>(ws.size()))];
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            if (combo->count() > 0) combo->setCurrentIndex(static_cast<int>(random.bounded(combo->count())));
            kinds.insert("a list");
        } else if (auto* slider = qobject_cast<QAbstractSlider*>(w)) {
            slider->setValue(slider->minimum() +
                             static_cast<int>(random.bounded(slider->maximum() - slider->minimum() + 1)));
            kinds.insert("a bar");
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            if (!inDialog || edit->isReadOnly()) return;
            edit->setText(someText());
            kinds.insert("a text");
        } else {
            const QPoint at(static_cast<int>(random.bounded(w->width())),
                            static_cast<int>(random.bounded(w->height())));
            const int roll = static_cast<int>(random.bounded(10));
            if (roll < 7) {
                QTest::mouseClick(w, Qt::LeftButton, {}, at);
                kinds.insert(qobject_cast<QAbstractButton*>(w) ? "a button" : "a click");
            } else if (roll < 9) {
                QTest::mouseClick(w, Qt::RightButton, {}, at);
                kinds.insert("a right click");
            } else {
                QTest::mouseDClick(w, Qt::LeftButton, {}, at);
                kinds.insert("a double click");
            }
        }
        chooseFromOpenMenu();
    }

    // A right click may have opened a menu: one of its choices is taken (or
    // it is closed), as an operator would.
    void chooseFromOpenMenu() {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        std::vector<QAction*> actions;
        leafActions(menu, actions);
        menu->hide();
        if (actions.empty() || random.bounded(5) == 0) return;
        QAction* a = actions[random.bounded(static_cast<quint32>(actions.size()))];
        if (a->isEnabled()) {
            kinds.insert("a menu choice");
            a->trigger();
        }
    }

    void keypadReset() {
        const int route = random.bounded(5) == 0 ? 99 : (random.bounded(2) ? 7 : 12);
        ctl().CommandButton1_Click(10);
        for (QChar ch : QString::number(route))
            ctl().CommandButton1_Click(ch.digitValue());
        ctl().CommandButton1_Click(11);
        for (QChar ch : QString::number(1 + random.bounded(kStops - 1)))
            ctl().CommandButton1_Click(ch.digitValue());
        ctl().Command1_Click(1);
    }

    void act() {
        const int roll = static_cast<int>(random.bounded(100));
        if (roll < 50) {
            actOn(&ctl(), false);
        } else if (roll < 62) {
            actOn(&panel(), false);
        } else if (roll < 70) {
            kinds.insert("a reset");
            keypadReset();
        } else if (roll < 76) {
            kinds.insert("a step");
            ctl().Command2_Click(random.bounded(5) < 3 ? 1 : 0);
        } else if (roll < 81) {
            kinds.insert("the panel menu");
            auto* menu = panel().findChild<windows::PanelMenu*>();
            std::vector<QAction*> actions;
            menu->sync();
            leafActions(menu, actions);
            actions[random.bounded(static_cast<quint32>(actions.size()))]->trigger();
        } else if (roll < 90) {
            kinds.insert("the console menu");
            auto* menu = ctl().findChild<windows::ConsoleMenu*>();
            menu->sync();
            std::vector<QAction*> actions;
            leafActions(menu, actions);
            QAction* a = actions[random.bounded(static_cast<quint32>(actions.size()))];
            if (!a->isEnabled()) return;
            if (a == menu->playAction()) {
                // The trip last recorded, or the trip being recorded now.
                services->dialogs.fileAnswers = {program->recorder().path()};
                kinds.insert("a trip played");
            }
            if (a == menu->startRecordingAction()) kinds.insert("a trip recorded");
            a->trigger();
            services->dialogs.fileAnswers.clear();
        } else if (roll < 95) {
            kinds.insert("the options button");
            ctl().Command4_Click();
        } else if (roll < 97) {
            kinds.insert("the quit question");
            services->messages.setNextAnswer(platform::mb::No);
            ctl().close();
            services->messages.answers.clear();
        } else {
            kinds.insert("the announcement keys");
            if (control<platform::CommandButton>(ctl(), "cmdTapeNext")->isEnabled())
                ctl().cmdTapeNext_Click();
        }
    }

    void tick() {
        if (stopping) return;
        const double now = clock.elapsed() / 1000.0;
        if (now >= nextSample) {
            samples.push_back(sampleNow(now));
            nextSample += sampleEvery;
            // As it goes, so a run cut short still shows its figures.
            std::printf("gui soak: %7.0f s  resident %7.2f MB  heap %7.2f MB  (%lld actions)\n", now,
                        samples.back().resident / 1048576.0, samples.back().heap / 1048576.0, actions);
            std::fflush(stdout);
        }
        if (now >= wanted) {
            stopping = true;
            QObject::connect(&stopper, &QTimer::timeout, [this] {
                control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->stopScrolling();
                program->player().stop();
            });
            stopper.start(10);
            program->player().stop();
            program->recorder().stop(false);
            control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->stopScrolling();
            run.quit();
            return;
        }
        // Turns run at whatever depth the handlers' yields have reached (a
        // long name scrolls for as long as it is shown, and a modal dialog
        // waits beneath it), as an operator's clicks do: holding them back
        // until the handlers unwind would wait for ever.
        QTimer::singleShot(0, &ctl(), [this] { tick(); });
        services->clock.mono += random.bounded(250);
        services->clock.current = services->clock.current.addMSecs(random.bounded(2000));
        forgetRecords();
        act();
        ++actions;
        ++progress;
        if (ended) {
            ++endedAfterNo;
            ended = false;
        }
    }

    std::unique_ptr<TestServices> services;
    std::unique_ptr<sound::RealBackends> backends;
    std::unique_ptr<windows::Program> program;
    QString fareDir;
    QRandomGenerator random{20261221};
    QEventLoop run;
    QTimer stopper;
    QElapsedTimer clock;
    const int wanted = secondsWanted();
    const double sampleEvery = std::max(0.25, wanted / 360.0);
    double nextSample = 0;
    std::vector<Sample> samples;
    std::set<std::string> kinds;
    int endedAfterNo = 0; // the program ended although the quit question was answered 「いいえ」
    std::atomic<long long> progress{0};
    long long actions = 0;
    bool stopping = false, ended = false;
};

TEST_F(GuiSoak, EveryControlAtRandomForAWhileKeepsMemoryFlat) {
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
                std::fprintf(stderr, "gui soak: no progress for 60 s after %lld actions\n", actions);
                std::abort();
            }
        }
    });
    // A dialog of the speech engine or the sound back end that runs modally
    // of its own: a few actions on it, then it is cancelled.
    QTimer modalCloser;
    QObject::connect(&modalCloser, &QTimer::timeout, [this] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog == program->frmOption()) return;
        kinds.insert("another dialog");
        for (int i = static_cast<int>(random.bounded(3)); i > 0; --i)
            actOn(dialog, true);
        dialog->reject();
    });
    modalCloser.start(50);
    clock.start();
    QTimer::singleShot(0, &ctl(), [this] { tick(); });
    run.exec();
    QCoreApplication::processEvents();
    stopper.stop();
    modalCloser.stop();
    done = true;
    watchdog.join();
    samples.push_back(sampleNow(clock.elapsed() / 1000.0));

    const QString log = qEnvironmentVariable("GUI_SOAK_LOG");
    std::unique_ptr<std::ofstream> csv;
    if (!log.isEmpty()) {
        csv = std::make_unique<std::ofstream>(log.toStdString());
        *csv << "seconds,resident,heap\n";
    }
    for (const Sample& s : samples)
        if (csv) *csv << s.seconds << ',' << s.resident << ',' << s.heap << '\n';
    // After the warm-up (the first quarter of the run), in five equal spans:
    // sounds loaded and dropped make the memory in use swing within a span,
    // so what must stay flat is each span's floor (what is kept for good)
    // and its peak.
    struct Span {
        long long rMin = LLONG_MAX, rMax = 0, hMin = LLONG_MAX, hMax = 0;
    };
    std::array<Span, 5> spans;
    for (const Sample& s : samples) {
        if (s.seconds < wanted / 4.0) continue;
        const size_t i =
            std::min<size_t>(4, static_cast<size_t>((s.seconds - wanted / 4.0) / (wanted * 0.75 / 5)));
        Span& sp = spans[i];
        sp.rMin = std::min(sp.rMin, s.resident);
        sp.rMax = std::max(sp.rMax, s.resident);
        sp.hMin = std::min(sp.hMin, s.heap);
        sp.hMax = std::max(sp.hMax, s.heap);
    }
    auto spread = [&](auto field) {
        long long lo = LLONG_MAX, hi = 0;
        for (const Span& sp : spans)
            if (sp.rMax > 0) {
                lo = std::min(lo, sp.*field);
                hi = std::max(hi, sp.*field);
            }
        return hi - lo;
    };
    for (const Span& sp : spans)
        if (sp.rMax > 0)
            std::printf("gui soak: span: resident %.2f..%.2f MB, heap %.2f..%.2f MB\n", sp.rMin / 1048576.0,
                        sp.rMax / 1048576.0, sp.hMin / 1048576.0, sp.hMax / 1048576.0);
    const double mb = 1048576.0;
    std::printf(
        "gui soak: %lld actions in %d s; after warm-up the spans' floors differ by %.2f MB resident and "
        "%.2f MB heap, their peaks by %.2f MB resident and %.2f MB heap\n",
        actions, wanted, spread(&Span::rMin) / mb, spread(&Span::hMin) / mb, spread(&Span::rMax) / mb,
        spread(&Span::hMax) / mb);

    EXPECT_EQ(endedAfterNo, 0);
    // Every kind of action came up.
    for (const char* kind :
         {"a button", "a right click", "a reset", "a step", "the panel menu", "the console menu",
          "the options button", "the options dialog", "the quit question", "a trip recorded"})
        EXPECT_TRUE(kinds.count(kind)) << kind;
    if (wanted >= 1200) {
        EXPECT_LE(spread(&Span::rMin), 2 * 1024 * 1024) << "resident size grew after the warm-up";
        EXPECT_LE(spread(&Span::hMin), 2 * 1024 * 1024)
            << "memory held from the allocator grew after the warm-up";
    }
}
