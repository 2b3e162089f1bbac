// Driving a route whose long names scroll: every step, reset and clear made
// while a name scrolls runs inside the running scroll, and the panel must end
// up showing one stop, with at most one scroll loop ever running.
#include "NamedControls.h"
#include "ProgramFixture.h"

#include <QTimer>
#include <deque>

using namespace testing_support;

class SteppingWhileScrolling : public ProgramTest {
  protected:
    QString rowName(int r) { return data().row(r).Name; }
    void SetUp() override {
        ProgramTest::SetUp();
        // Rows 2 to 4 are too long for the display; rows 1 and 5 fit.
        auto rows = makeRoute(5);
        rows[1].Name = QStringLiteral("城北公園・文化センター入口");
        rows[2].Name = QStringLiteral("若葉台ニュータウン中央");
        rows[3].Name = QStringLiteral("市立総合病院前・中央図書館");
        writeRoute("10", rows);
        // A watchdog: a scroll nobody stops would hold the test forever.
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [this] {
            timedOut = true;
            control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->stopScrolling();
        });
        watchdog.start(10000);
    }

    // Runs the actions one after the other from inside the running scroll, each
    // once the previous one has returned, recording what the panel shows then.
    void runInside(std::deque<std::function<void()>> actions) {
        pending = std::move(actions);
        QTimer::singleShot(0, [this] { next(); });
    }
    void next() {
        if (pending.empty()) return;
        // Wait for the scroll to be running: the first yields come before it starts.
        if (!control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->isScrolling()) {
            QTimer::singleShot(1, [this] { next(); });
            return;
        }
        auto action = std::move(pending.front());
        pending.pop_front();
        action();
        depths.push_back(control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->scrollDepth());
        names.push_back(stopName());
        QTimer::singleShot(0, [this] { next(); });
    }

    QTimer watchdog;
    bool timedOut = false;
    std::deque<std::function<void()>> pending;
    std::vector<int> depths;
    std::vector<QString> names;
};

TEST_F(SteppingWhileScrolling, StepsThroughLongNamesUntilOneFits) {
    keypadReset("10", "1");
    auto step = [this](int i) { return [this, i] { ctl().Command2_Click(i); }; };
    runInside({step(1), step(1), step(0), step(1), step(1)});
    ctl().Command2_Click(1); // row 2 scrolls; this returns once the scroll has ended
    EXPECT_FALSE(timedOut);
    EXPECT_FALSE(control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->isScrolling());
    EXPECT_EQ(names, (std::vector<QString>{rowName(3), rowName(4), rowName(3), rowName(4),
                                           QStringLiteral("停留所5")}));
    EXPECT_EQ(depths, (std::vector<int>{1, 1, 1, 1, 1}));
    EXPECT_EQ(data().CurrentRow, 4);
    EXPECT_EQ(stopName(), QStringLiteral("停留所5"));
    EXPECT_EQ(cell(1), QString::number(100 + 10 * (5 + 1)));
}

TEST_F(SteppingWhileScrolling, ClearReleaseAndResetWhileANameScrolls) {
    keypadReset("10", "1");
    bool scrollingWhileCleared = false;
    runInside(
        {[this] { ctl().Command2_Click(1); }, // row 3 scrolls on
         [this, &scrollingWhileCleared] {
             control<platform::CheckBox>(ctl(), "Check1")->setValue(1); // the clear blanks the display...
             scrollingWhileCleared = control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")
                                         ->isScrolling(); // ...and the scroll keeps running
         },
         [this] {
             control<platform::CheckBox>(ctl(), "Check1")->setValue(0);
         },                                     // the release shows row 3 again
         [this] { keypadReset("10", "2"); },    // section 2: row 2, long
         [this] { ctl().Command2_Click(1); },   // row 3
         [this] { ctl().Command2_Click(1); },   // row 4
         [this] { ctl().Command2_Click(1); }}); // row 5 fits and ends it
    ctl().Command2_Click(1);
    EXPECT_FALSE(timedOut);
    EXPECT_TRUE(scrollingWhileCleared);
    EXPECT_EQ(names, (std::vector<QString>{rowName(3), QString(), rowName(3), rowName(2), rowName(3),
                                           rowName(4), QStringLiteral("停留所5")}));
    for (int d : depths)
        EXPECT_EQ(d, 1);
    EXPECT_FALSE(control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->isScrolling());
    EXPECT_EQ(data().SectionNumber, 2);
    EXPECT_EQ(data().CurrentRow, 4);
    EXPECT_EQ(stopName(), QStringLiteral("停留所5"));
    EXPECT_EQ(cell(1), QString()); // below the new section
    EXPECT_EQ(cell(2), QString::number(100 + 10 * (5 + 2)));
}
