// 同期再生中もスクロールする: while a synchronous chime plays, the stop name goes on
// scrolling at its pace and the panel painting, but no event is handled, so a
// click (or a replay's next action) still waits for the chime, and chime,
// display change and speech keep their order. Without it, the name stands
// still for the chime and then goes on from where it stood.
#include "NamedControls.h"
#include "ProgramFixture.h"
#include "windows/PanelMenu.h"
#include "windows/ViewPrefs.h"

#include <QTimer>

using namespace testing_support;

namespace {

constexpr double kChimeMs = 1500.0;

// Media whose synchronous play lasts kChimeMs of the fake clock, told in 2 ms
// steps with the wait's tick called at each, as the real device does.
struct ChimeMedia : platform::MediaControl {
    FakeClock* clock = nullptr;
    std::function<void()> tick;
    std::vector<QString> commands;
    // The stop name's left edge at each step of the wait.
    std::vector<int> lefts;
    std::function<int()> left;
    bool eventRanDuringWait = false;
    bool* eventRan = nullptr;
    void setWaitTick(std::function<void()> t) override { tick = std::move(t); }
    void sendString(const QString& c) override {
        commands.push_back(c);
        if (!c.endsWith(QStringLiteral(" wait")) || !c.startsWith(QStringLiteral("play"))) return;
        for (double t = 0; t < kChimeMs; t += 2) {
            clock->mono += 2;
            if (tick) tick();
            lefts.push_back(left());
            if (eventRan && *eventRan) eventRanDuringWait = true;
        }
    }
};

class ScrollDuringSyncPlay : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        auto rows = makeRoute(3);
        rows[0].Name = QStringLiteral("城北公園・文化センター入口"); // scrolls
        writeRoute("10", rows);
        const QString chime = makeSound(QStringLiteral("chime.wav"));
        model::SoundInfo& sound = program->optionValues().sound;
        sound.SoundFile[7] = chime; // the stepping chime, always
        sound.StepSoundSync = model::FlagSelected;
        control<platform::HScrollBar>(ctl(), "HScroll1_0")->setValue(100); // half a pixel a millisecond
        media.clock = &services->clock;
        media.left = [this] { return control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->displayLeft(); };
    }

    // Resets to route 10 (its first stop scrolls) and, once the name scrolls,
    // steps forward from inside the scroll with a click waiting in the queue;
    // the click's handler stops the scroll. Returns the name's left edge just
    // before the step.
    int stepWhileScrolling() {
        int leftBefore = 0;
        bool clicked = false;
        media.eventRan = &clicked;
        std::function<void()> step = [&] {
            if (!control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->isScrolling()) {
                QTimer::singleShot(1, step);
                return;
            }
            // The next click is already waiting when the chime starts.
            QTimer::singleShot(0, [&] {
                clicked = true;
                control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->stopScrolling();
            });
            leftBefore = control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->displayLeft();
            platform::Services s;
            s.media = &media;
            platform::ServicesScope scope(s);
            ctl().Command2_Click(1);
        };
        QTimer::singleShot(0, step);
        keypadReset("10", "1"); // returns once the scroll is stopped
        return leftBefore;
    }

    ChimeMedia media;
};

} // namespace

TEST_F(ScrollDuringSyncPlay, TheNameScrollsOnThroughTheChimeWhileTheClickWaits) {
    panel().menu()->scrollDuringSyncPlayAction()->trigger();
    EXPECT_TRUE(panel().menu()->scrollDuringSyncPlayAction()->isChecked());
    const int before = stepWhileScrolling();

    ASSERT_EQ(media.lefts.size(), static_cast<size_t>(kChimeMs / 2));
    // It moved all through the chime, at its pace (half a pixel a millisecond),
    // one refresh's step at a time: never still for more than two refreshes.
    const int frameSteps = 2 * 17 / 2; // wait steps (2 ms each) in two refreshes
    const int stepPx = 17 / 2 + 1;     // the most one refresh moves it
    int still = 0, longestStill = 0;
    for (size_t i = 1; i < media.lefts.size(); ++i) {
        const int moved = media.lefts[i - 1] - media.lefts[i];
        EXPECT_GE(moved, 0);
        EXPECT_LE(moved, stepPx) << "at step " << i;
        still = moved == 0 ? still + 1 : 0;
        longestStill = std::max(longestStill, still);
    }
    EXPECT_LE(longestStill, frameSteps);
    EXPECT_NEAR(before - media.lefts.back(), kChimeMs / 2, stepPx);
    // The click waited for the chime and ran after it.
    EXPECT_FALSE(media.eventRanDuringWait);
    EXPECT_EQ(stopName(), data().row(2).Name);
    EXPECT_EQ(media.commands.back(), QStringLiteral("play MFD-3010S2 from 0 wait"));
}

TEST_F(ScrollDuringSyncPlay, WithoutThePreferenceTheNameStandsStillForTheChime) {
    const int before = stepWhileScrolling();
    ASSERT_FALSE(media.lefts.empty());
    for (int l : media.lefts)
        EXPECT_EQ(l, before);
    EXPECT_FALSE(media.eventRanDuringWait);
}

TEST_F(ScrollDuringSyncPlay, ThePreferenceIsKeptInTheViewFileAndNotInTheSettingsFile) {
    const QString view = services->dir.path() + QStringLiteral("/MFD-3010.view");
    program->setScrollDuringSyncPlay(true);
    EXPECT_TRUE(windows::readViewPrefs(view).scrollDuringSyncPlay);
    // A new start finds it on, in the menu too.
    program.reset();
    program = std::make_unique<windows::Program>();
    program->start();
    control<platform::TextBox>(opt(), "Text2_0")->setText(fareDir);
    panel().menu()->sync();
    EXPECT_TRUE(panel().menu()->scrollDuringSyncPlayAction()->isChecked());
    EXPECT_TRUE(program->viewPrefs().scrollDuringSyncPlay);
    panel().menu()->scrollDuringSyncPlayAction()->trigger();
    EXPECT_FALSE(windows::readViewPrefs(view).scrollDuringSyncPlay);

    // The settings file is the same either way.
    auto settingsAfterQuit = [this](bool on) {
        program->setScrollDuringSyncPlay(on);
        program->onEnd = [] {};
        EXPECT_TRUE(ctl().Form_QueryUnload());
        QFile f(services->dir.path() + QStringLiteral("/MFD-3010.in4"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        program.reset();
        program = std::make_unique<windows::Program>();
        program->start();
        control<platform::TextBox>(opt(), "Text2_0")->setText(fareDir);
        return bytes;
    };
    const QByteArray off = settingsAfterQuit(false);
    EXPECT_EQ(settingsAfterQuit(true), off);
    EXPECT_EQ(settingsAfterQuit(false), off);
}
