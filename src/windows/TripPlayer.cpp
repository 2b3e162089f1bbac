/*
 * Turns a checked trip into a flat list of timed steps and works through it with one single-shot
 * timer. play() accepts or refuses the trip as a whole, then fills steps_ and calls arm(), which
 * sets the timer for steps_[next_]; fire() takes that step, arms the following one and only then
 * performs the action through performTripAction(). Since an action may run an event loop, fire()
 * can be entered again inside itself: depth_ counts that nesting, and generation_ tells an outer
 * fire() that a stop or a new replay has come since. Due times are offsets from startMs_, so one
 * late step does not push back the rest.
 */
#include "windows/TripPlayer.h"

#include "model/RouteLoad.h"
#include "platform/ResLib.h"
#include "platform/Services.h"
#include "platform/core/Files.h"
#include "windows/ConsoleActions.h"
#include "windows/Form1.h"
#include "windows/Options.h"
#include "windows/Program.h"
#include "windows/TripRecorder.h"
#include "windows/frmCtl.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <algorithm>
#include <cmath>

namespace windows {

namespace {

// A wait is cut into pieces of at most this, each ending with a fresh look at
// the clock, so a long pause between two actions cannot gather a timer's drift.
constexpr double kMaxWaitMs = 1000.0;

} // namespace

// Looks only for a regular file at the route's path and opens nothing. TripRecorder::note() asks
// the same question, so a recorded reset that play() would refuse is written as a note instead.
bool routeHasFareData(const Options& options, const QString& route) {
    const QFileInfo file(
        model::fareFilePath(model::completeFolder(options.fareFolder()), model::routeKey(route)));
    return file.isFile();
}

void performTripAction(frmCtl& c, const model::TripAction& a) {
    using K = model::TripAction::Kind;
    auto inRange = [](int i, size_t n) { return i >= 0 && static_cast<size_t>(i) < n; };
    // A plain press replays as a click on the control of its console action.
    if (const ConsoleAction* row = replayedAction(a)) {
        // A missing control makes the press do nothing, and the switch below is not tried for it;
        // click() itself ignores a disabled button.
        if (QAbstractButton* b = row->control(c, row->index)) b->click();
        return;
    }
    switch (a.kind) {
    case K::Reset: {
        // The reset button of the entry frame in front decides for the whole action: while it is
        // disabled, neither call below is made.
        if (!c.Command1[static_cast<size_t>(c.frontEntryFrame())]->isEnabled()) return;
        c.operatorInput(a);
        c.resetRoute(a.route, a.section);
        return;
    }
    case K::RouteDigit:
    case K::SectionDigit: {
        // The list stays null when the recorded index lies outside the row of digits, and the
        // digit is then dropped, as is a value outside 0 to 9.
        DigitList* list = nullptr;
        if (a.kind == K::RouteDigit && inRange(a.index, c.List2.size()))
            list = c.List2[static_cast<size_t>(a.index)];
        if (a.kind == K::SectionDigit && inRange(a.index, c.List3.size()))
            list = c.List3[static_cast<size_t>(a.index)];
        if (list && list->isEnabled() && a.value >= 0 && a.value <= 9) list->setListIndex(a.value);
        return;
    }
    case K::Clear:
    case K::Release: {
        // Clear and Release are the two positions of one check box, 1 and 0. A box already in the
        // wanted position is not set again.
        const int wanted = a.kind == K::Clear ? 1 : 0;
        if (c.Check1->isEnabled() && c.Check1->value() != wanted) c.Check1->setValue(wanted);
        return;
    }
    case K::LateNight:
        if (c.Check2->isEnabled()) c.Check2->setValue(a.value ? 1 : 0);
        return;
    case K::Backlight:
        if (inRange(a.value, c.Option4.size()) && c.Option4[static_cast<size_t>(a.value)]->isEnabled())
            c.Option4[static_cast<size_t>(a.value)]->setValue(true);
        return;
    // These kinds get here only when replayedAction() found no console action for them, and then
    // they have no effect.
    case K::Key: // a key the keypad does not have
    case K::Forward:
    case K::Back:
    case K::AnnounceNext:
    case K::AnnounceBack:
    case K::AnnounceStop:
        return;
    }
}

TripPlayer::TripPlayer(Program& program) : program_(program) {
    // Each shot is armed afresh by arm(), so the timer must not repeat by itself. Qt's default
    // coarse timer may be off by 5 per cent, which is 50 ms on a wait of 1000 ms.
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { fire(); });
}

QString tripFileFilter() {
    return QStringLiteral("操作記録") + QChar(0) + QStringLiteral("*.txt;*.trip") + QChar(0) +
           QStringLiteral("すべてのファイル") + QChar(0) + QStringLiteral("*") + QChar(0) + QChar(0);
}

// The label is made without a parent, so nothing else deletes it; it is still null when no
// countdown was ever shown.
TripPlayer::~TripPlayer() {
    delete countdownView_;
}

void TripPlayer::choose() {
    const QString filter = tripFileFilter();
    const QString path = platform::Zk3FileDlg(program_.frmCtl(), 0, filter, program_.recorder().tripsFolder(),
                                              QStringLiteral("再生する操作記録"));
    if (path.isEmpty()) return;
    play(path, program_.viewPrefs().countdown);
}

bool TripPlayer::play(const QString& path, bool countdown) {
    model::Trip trip;
    const QString shown = QDir::toNativeSeparators(path);
    auto refuse = [&](const QString& why) {
        platform::MsgBox(QStringLiteral("この操作記録は再生できません。\r\n\r\n") + shown +
                             QStringLiteral("\r\n") + why,
                         platform::mb::Exclamation);
        return false;
    };
    // Refused before it is read into memory; a pipe or a device is not waited on.
    const platform::OutsideFile file = platform::readOutsideFile(path, model::MaxTripFileBytes);
    if (!file.ok()) return refuse(platform::refusalText(file, model::MaxTripFileBytes));
    try {
        trip = model::parseTrip(file.bytes);
    } catch (const model::TripRefused& e) {
        return refuse(e.line() > 0 ? QStringLiteral("%1 行目：").arg(e.line()) + e.reason() : e.reason());
    }
    return play(trip, countdown, shown);
}

bool TripPlayer::play(const model::Trip& trip, bool countdown, const QString& name) {
    try {
        if (trip.entries.empty()) throw model::TripRefused(0, QStringLiteral("操作が一行もありません"));
        const Options& options = program_.options();
        model::checkTripRoutes(trip,
                               [&options](const QString& route) { return routeHasFareData(options, route); });
    } catch (const model::TripRefused& e) {
        QString text = QStringLiteral("この操作記録は再生できません。\r\n\r\n");
        if (!name.isEmpty()) text += name + QStringLiteral("\r\n");
        text += e.line() > 0 ? QStringLiteral("%1 行目：").arg(e.line()) + e.reason() : e.reason();
        platform::MsgBox(text, platform::mb::Exclamation);
        return false;
    }
    // Only an accepted trip gets this far, so a refused one leaves a replay in progress running.
    stop();
    trip_ = trip;
    steps_.clear();
    // With the countdown, lead is 3 * 1000 = 3000: the numbers 3, 2, 1 and 0 fall due at 0, 1000,
    // 2000 and 3000 ms, and an action recorded at 500 ms falls due at 3500. An action at 0 ms
    // shares its time with the number 0 but comes after it in the list.
    const double lead = countdown ? CountdownFrom * CountdownStepMs : 0.0;
    if (countdown)
        for (int n = CountdownFrom; n >= 0; --n)
            steps_.push_back({(CountdownFrom - n) * static_cast<double>(CountdownStepMs), n, 0});
    for (size_t i = 0; i < trip_.entries.size(); ++i)
        steps_.push_back({lead + static_cast<double>(trip_.entries[i].atMs), -1, i});
    next_ = 0;
    timings_.clear();
    ++generation_;
    startMs_ = platform::clock().monotonicMs();
    tripStartMs_ = startMs_ + lead;
    // Set before the callback, which may ask active(). If the callback calls stop(), arm() finds
    // the flag cleared and starts no timer.
    active_ = true;
    if (onStateChanged) onStateChanged();
    arm();
    return true;
}

void TripPlayer::stop() {
    timer_.stop();
    // Raised even when nothing is active: after finish() the last action's handler may still be
    // running, and its fire() must then not report to onActionDone.
    ++generation_;
    showCountdown(0);
    if (!active_) return;
    active_ = false;
    if (onStateChanged) onStateChanged();
}

// Leaves generation_ alone, because the last action is performed after this call and must still
// reach onActionDone.
void TripPlayer::finish() {
    active_ = false;
    if (onStateChanged) onStateChanged();
}

void TripPlayer::arm() {
    if (!active_ || next_ >= steps_.size()) return;
    if (hook_) {
        timer_.start(0);
        return;
    }
    // The timer takes whole milliseconds, so 12.3 ms left becomes 13 rather than an early 12. The
    // 1e-6 keeps rounding noise from adding one: 250.0000001 gives 250, not 251. An overdue step
    // gives a negative wait, clamped to 0.
    const double wait = std::ceil(startMs_ + steps_[next_].atMs - platform::clock().monotonicMs() - 1e-6);
    timer_.start(static_cast<int>(std::clamp(wait, 0.0, kMaxWaitMs)));
}

void TripPlayer::fire() {
    if (!active_ || next_ >= steps_.size()) return;
    // A copy, since the action performed below may start another replay, which clears steps_.
    const Step step = steps_[next_];
    const double due = startMs_ + step.atMs;
    // Arriving early is normal: a wait of 3500 ms comes as pieces of 1000, 1000, 1000 and 500, and
    // each early arrival only arms the rest.
    if (platform::clock().monotonicMs() < due) {
        if (!hook_) {
            arm();
            return;
        }
        // Driven by a test: time passes only while nothing runs, unless the
        // running action waits in a scrolling name, as a click would find it.
        if (depth_ > 0 && !program_.form1()->ChimeiCtl->isScrolling()) {
            timer_.start(0);
            return;
        }
        hook_(due);
        if (platform::clock().monotonicMs() < due) {
            timer_.start(0);
            return;
        }
    }
    // Moved on before any callback or action runs, so that a fire() nested in one takes the
    // following step and not this one again.
    ++next_;
    if (step.countdown >= 0) {
        showCountdown(step.countdown);
        if (onCountdown) onCountdown(step.countdown);
        arm();
        return;
    }
    const model::TripEntry& entry = trip_.entries[step.entry];
    // Noted before the action runs, so the time is that of its start. With a lead of 3000, an
    // action due at 500 that begins 3502 ms after startMs_ is noted as 502, 2 ms late.
    timings_.push_back({entry.atMs, platform::clock().monotonicMs() - tripStartMs_, entry.line});
    // The next action's timer runs while this one's handler does: a handler
    // that waits in an event loop (a long name scrolling) must not hold it up.
    if (next_ >= steps_.size())
        finish();
    else
        arm();
    // Copied because entry points into trip_, which a replay started by the handler would
    // overwrite.
    const model::TripAction action = entry.action;
    const unsigned generation = generation_;
    ++depth_;
    performTripAction(*program_.frmCtl(), action);
    --depth_;
    // A stop, or another replay, started meanwhile owns the player now.
    if (generation != generation_) return;
    if (onActionDone) onActionDone(step.entry);
}

void TripPlayer::showCountdown(int n) {
    countdownShown_ = n;
    if (n <= 0) {
        if (countdownView_) countdownView_->hide();
        return;
    }
    if (!countdownView_) {
        // Over the console, not on the panel: a screen recording of the panel
        // does not catch it.
        countdownView_ = new QLabel;
        countdownView_->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        countdownView_->setAttribute(Qt::WA_ShowWithoutActivating);
        countdownView_->setAlignment(Qt::AlignCenter);
        countdownView_->setStyleSheet(
            QStringLiteral("background:#000; color:#FFD000; border:2px solid #FFD000;"));
        QFont f = countdownView_->font();
        f.setPixelSize(72);
        f.setBold(true);
        countdownView_->setFont(f);
        countdownView_->resize(120, 120);
    }
    countdownView_->setText(QString::number(n));
    const QWidget* console = program_.frmCtl();
    // Half of the label's 120 by 120 size is taken off, which puts its middle on the console's
    // middle.
    countdownView_->move(console->geometry().center() - QPoint(60, 60));
    countdownView_->show();
    countdownView_->raise();
}

} // namespace windows
