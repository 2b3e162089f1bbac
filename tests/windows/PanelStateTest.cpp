// Cleared and shown are the panel's two states. Whatever order the operator's
// clicks come in, and whichever yield of a running handler they are handled in
// (the reset's pause, a synchronous chime, the stop name's own yields), the
// panel ends in the state its display-clear toggle shows, and the release shows
// the current stop.
#include "NamedControls.h"
#include "ProgramFixture.h"
#include "platform/Colors.h"

#include <QMouseEvent>
#include <QTimer>

using namespace testing_support;

class PanelState : public ProgramTest {
  protected:
    PanelState() {
        // A scroll nobody stops would hold the test forever.
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [this] {
            timedOut = true;
            control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->stopScrolling();
        });
    }
    void SetUp() override {
        ProgramTest::SetUp();
        auto rows = makeRoute(6);
        rows[3].Name = QStringLiteral("市立総合病院前・中央図書館"); // row 4 scrolls
        writeRoute("5", rows);
        watchdog.start(10000);
    }
    // A fresh program for the next case of a table.
    void restart() {
        TearDown();
        SetUp();
    }

    // A mouse click on the toggle that waits in the queue until the next yield.
    void queueClick(QWidget* w, bool twice = false) {
        const QPointF p = QRectF(w->rect()).center();
        auto post = [&](QEvent::Type type, Qt::MouseButtons held) {
            QCoreApplication::postEvent(
                w, new QMouseEvent(type, p, w->mapToGlobal(p), Qt::LeftButton, held, Qt::NoModifier));
        };
        post(QEvent::MouseButtonPress, Qt::LeftButton);
        post(QEvent::MouseButtonRelease, Qt::NoButton);
        if (twice) {
            post(QEvent::MouseButtonDblClick, Qt::LeftButton);
            post(QEvent::MouseButtonRelease, Qt::NoButton);
        }
    }
    QWidget* toggle() { return control<platform::CheckBox>(ctl(), "Check1")->button(); }
    // Queues the click from inside the next yield: it waits for the yield after.
    void clickAtSecondYield() {
        QTimer::singleShot(0, &ctl(), [this] { queueClick(toggle()); });
    }
    // The stop-name display holds nothing but its background: neither what
    // the frame shows nor the drawn line (a long one starts beyond the right
    // edge).
    bool nameDark() {
        const QRgb back = platform::toRgb(control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->BackColor());
        for (const QImage& img : {control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->visibleImage(),
                                  control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->displayArea()})
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (img.pixel(x, y) != back) return false;
        return true;
    }
    int fare(int row, int c) { return 100 + 10 * (row + c); }

    // The panel is fully cleared and locked, or shows the current stop and is
    // usable, as the toggle says.
    void expectPanelMatchesToggle(const std::string& when) {
        SCOPED_TRACE(when);
        const bool cleared = control<platform::CheckBox>(ctl(), "Check1")->value() == 1;
        EXPECT_EQ(control<platform::CheckBox>(ctl(), "Check1")->button()->isChecked(), cleared);
        for (QWidget* w : {static_cast<QWidget*>(control<platform::Frame>(ctl(), "Frame1_0")),
                           static_cast<QWidget*>(control<platform::Frame>(ctl(), "Frame1_1")),
                           static_cast<QWidget*>(control<platform::CommandButton>(ctl(), "Command2_0")),
                           static_cast<QWidget*>(control<platform::CommandButton>(ctl(), "Command2_1")),
                           static_cast<QWidget*>(control<platform::Frame>(ctl(), "Frame6"))})
            EXPECT_EQ(w->isEnabled(), !cleared) << w->metaObject()->className();
        EXPECT_EQ(panel().Timer1->isActive(), !cleared);
        const int row = data().CurrentRow + 1;
        if (cleared) {
            EXPECT_TRUE(nameDark());
            for (int c = 1; c <= 30; ++c)
                EXPECT_EQ(cell(c), QString()) << c;
            EXPECT_EQ(control<elements::M_Degit>(panel(), "TimeDegit_0")->shownText(), QString());
            EXPECT_EQ(control<elements::M_Degit>(panel(), "TimeDegit_1")->shownText(), QString());
        } else {
            EXPECT_FALSE(nameDark());
            EXPECT_EQ(stopName(), data().row(row).Name);
            EXPECT_EQ(cell(30), QString::number(fare(row, 30)));
        }
    }

    QTimer watchdog;
    bool timedOut = false;
};

TEST_F(PanelState, ClearClickedDuringTheResetKeepsThePanelDarkAndTheReleaseShowsTheFirstStop) {
    struct Case {
        const char* when;
        bool secondReset;    // the toggle is usable already
        bool beforeTheReset; // queued before the reset: handled at the banner's first yield
    } cases[] = {{"first reset, during the lamp test", false, false},
                 {"second reset, during the lamp test", true, false},
                 {"second reset, queued before it", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        restart();
        if (c.secondReset) keypadReset("5", "2");
        std::vector<QString> cellsAfterPause;
        services->clock.onSleep = [&](int ms) {
            if (ms == 3000 && !c.beforeTheReset) queueClick(toggle());
        };
        if (c.beforeTheReset) queueClick(toggle());
        keypadReset("5", "1");
        EXPECT_EQ(control<platform::CheckBox>(ctl(), "Check1")->value(), 1);
        expectPanelMatchesToggle("after the reset");
        EXPECT_EQ(data().CurrentRow, 0); // the route is set all the same
        control<platform::CheckBox>(ctl(), "Check1")->setValue(0);
        expectPanelMatchesToggle("after the release");
        EXPECT_EQ(stopName(), QStringLiteral("停留所1"));
    }
}

TEST_F(PanelState, ClearWaitingDuringASynchronousChimeKeepsThePanelDark) {
    keypadReset("5", "1");
    QFile chime(services->dir.path() + "/step.wav");
    ASSERT_TRUE(chime.open(QIODevice::WriteOnly));
    chime.write("RIFF");
    chime.close();
    control<platform::TextBox>(opt(), "txtSelectSound_7")->setText(chime.fileName());
    control<platform::OptionButton>(opt(), "Option6_0")->setValue(true); // synchronous
    opt().store();
    // The operator clicks 表示消去 while the chime plays; the click waits.
    struct Spy : platform::MediaControl {
        std::function<void(const QString&)> f;
        void sendString(const QString& c) override { f(c); }
    } spy;
    spy.f = [&](const QString& c) {
        if (c.startsWith("play") && c.endsWith("wait")) queueClick(toggle());
    };
    platform::Services s;
    s.media = &spy;
    {
        platform::ServicesScope scope(s);
        ctl().Command2_Click(1);
    }
    EXPECT_EQ(control<platform::CheckBox>(ctl(), "Check1")->value(), 1);
    EXPECT_EQ(data().CurrentRow, 1);
    expectPanelMatchesToggle("after the step");
    control<platform::CheckBox>(ctl(), "Check1")->setValue(0);
    expectPanelMatchesToggle("after the release");
    EXPECT_EQ(stopName(), QStringLiteral("停留所2"));
}

TEST_F(PanelState, ClearHandledInTheStopNamesOwnYieldKeepsThePanelDark) {
    // Row 3's name fits; row 4's scrolls. The click is handled after the fares
    // are drawn, in the first yield of the name's own drawing.
    for (int target : {3, 4}) {
        SCOPED_TRACE(target);
        restart();
        keypadReset("5", std::to_string(target - 1).c_str());
        clickAtSecondYield();
        ctl().Command2_Click(1);
        EXPECT_FALSE(timedOut);
        EXPECT_EQ(control<platform::CheckBox>(ctl(), "Check1")->value(), 1);
        expectPanelMatchesToggle("after the step");
        // The release shows the stop again; a long name scrolls on until the
        // next name, so the look is taken from inside the scroll.
        bool litWhileScrolling = false;
        if (target == 4) {
            QTimer::singleShot(50, &ctl(), [&] {
                litWhileScrolling =
                    control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->isScrolling() && !nameDark();
                control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->stopScrolling();
            });
        }
        control<platform::CheckBox>(ctl(), "Check1")->setValue(0);
        EXPECT_FALSE(timedOut);
        if (target == 4) {
            EXPECT_TRUE(litWhileScrolling);
        }
        expectPanelMatchesToggle("after the release");
    }
}

TEST_F(PanelState, SettingsClosedWhileClearedLeaveThePanelDark) {
    keypadReset("5", "2");
    control<platform::CheckBox>(ctl(), "Check1")->setValue(1);
    ctl().Command4_Click();
    expectPanelMatchesToggle("after the settings");
    control<platform::CheckBox>(ctl(), "Check1")->setValue(0);
    expectPanelMatchesToggle("after the release");
}

TEST_F(PanelState, AnyOrderOfClicksOnTheToggleEndsInTheToggledState) {
    struct Case {
        const char* what;
        int clicks;          // queued one after the other
        bool duringLampTest; // queued during the reset's pause, or once idle
    } cases[] = {
        {"double-click once idle", 2, false},
        {"double-click during the lamp test", 2, true},
        {"three clicks during the lamp test", 3, true},
        {"three clicks once idle", 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        auto queue = [&] {
            queueClick(toggle(), c.clicks >= 2);
            if (c.clicks == 3) queueClick(toggle());
        };
        services->clock.onSleep = [&](int ms) {
            if (ms == 3000 && c.duringLampTest) queue();
        };
        keypadReset("5", "2");
        if (!c.duringLampTest) {
            queue();
            QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents(); // the clear's own follow-up
        EXPECT_EQ(control<platform::CheckBox>(ctl(), "Check1")->value(), c.clicks % 2);
        expectPanelMatchesToggle("after the clicks");
        if (control<platform::CheckBox>(ctl(), "Check1")->value() == 1)
            control<platform::CheckBox>(ctl(), "Check1")->setValue(0);
        expectPanelMatchesToggle("after the release");
        ctl().Command2_Click(1);
        EXPECT_EQ(stopName(), QStringLiteral("停留所3")); // stepping works on
    }
}

TEST_F(PanelState, SettingsRedrawTheNameByTheFirstRowRule) {
    control<platform::DropDownList>(opt(), "Combo6")->setListIndex(2); // the prefix in the same size
    opt().store();
    control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->setTsugiwaColor(0x0000FF);
    auto prefixDots = [this] {
        const QImage& img = control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->displayArea();
        const QRgb prefix =
            platform::toRgb(control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->TsugiwaColor());
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < 108 && x < img.width(); ++x)
                n += img.pixel(x, y) == prefix;
        return n;
    };
    keypadReset("5", "1");
    ASSERT_EQ(prefixDots(), 0);
    ctl().Command4_Click();
    EXPECT_EQ(stopName(), QStringLiteral("停留所1"));
    EXPECT_EQ(prefixDots(), 0); // the route's first row: never the prefix
    EXPECT_EQ(control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->TsugiwaMode(), 2);
    ctl().Command2_Click(1);
    ctl().Command4_Click();
    EXPECT_EQ(stopName(), QStringLiteral("停留所2"));
    EXPECT_GT(prefixDots(), 0);
}
