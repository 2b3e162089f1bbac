/*
 * Builds the panel, the console and their helpers, ties them together and takes them down again.
 * What the operator does on the console goes to the recorder, and state changes of recorder and
 * player come back as the console's caption. A view choice is applied first, then kept in
 * viewPrefs_ and written to the view file. The route editor and the options dialog are made at
 * their first use. Ending has two stages: endProgram stops what runs and hides the windows, and
 * the destructor releases them in a fixed order.
 */
#include "windows/Program.h"

#include "platform/Services.h"
#include "platform/core/Files.h"
#include "sound/mdlSndAPI.h"
#include "windows/RouteEditor.h"
#include "windows/TripPlayer.h"
#include "windows/TripRecorder.h"
#include "windows/VideoExport.h"
#include "windows/WindowPlace.h"
#include "windows/frmCtl.h"
#include "windows/frmOption.h"
#include "windows/mdlIniIoEx.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>

namespace windows {

// ini_ is handed this object while the members declared after it, the windows among them, are not
// constructed yet. The windows and helpers are therefore made in the body, when the options and
// the settings records exist.
Program::Program()
    : optionValues_(model::firstStartOptions(platform::clock().now().date())),
      ini_(std::make_unique<mdlIniIoEx>(*this)) {
    form1_ = std::make_unique<Form1>(*this);
    frmCtl_ = std::make_unique<windows::frmCtl>(*this);
    recorder_ = std::make_unique<TripRecorder>(*this);
    player_ = std::make_unique<TripPlayer>(*this);
    videoExport_ = std::make_unique<VideoExport>(*this);
    // 全画面表示 from the console too, where the operator's keys go; the panel
    // takes F11 and Esc itself once it is in front.
    auto* fullScreen = new QShortcut(QKeySequence(Qt::Key_F11), frmCtl_.get());
    // The console is the connection's context, so the connection ends with it. The destructor
    // releases the console before the panel, which keeps form1_ valid for as long as the shortcut
    // can fire.
    QObject::connect(fullScreen, &QShortcut::activated, frmCtl_.get(),
                     [this] { form1_->setFullScreenView(!form1_->fullScreenView()); });
    frmCtl_->onOperatorInput = [this](const model::TripAction& a) { recorder_->note(a); };
    recorder_->onStateChanged = [this] { showTripState(); };
    player_->onStateChanged = [this] { showTripState(); };
}

// The users go before what they use. The route editor reads the panel and the console, and the
// helpers hold this object, so they are released while both windows still stand.
Program::~Program() {
    routeEditor_.reset();
    videoExport_.reset();
    // The tick captures this object but is kept by the sound module, so it is taken out before the
    // panel it scrolls goes away.
    sound::setSyncPlayTick({});
    player_.reset();
    recorder_.reset();
    // A scroll loop still running would otherwise outlive its window.
    if (form1_) form1_->ChimeiCtl->stopScrolling();
    frmOption_.reset();
    frmCtl_.reset();
    form1_.reset();
}

windows::frmOption* Program::frmOption() {
    if (!frmOption_) frmOption_ = std::make_unique<windows::frmOption>(*this);
    return frmOption_.get();
}

// An empty settingsFolder_ means that no folder is chosen yet. The first call fills it in and
// later calls return the same string.
const QString& Program::settingsFolder() {
    if (settingsFolder_.isEmpty()) {
        const platform::AppLocation& at = platform::services().location;
        settingsFolder_ = platform::settingsFolder(at.directory, at.baseName);
    }
    return settingsFolder_;
}

model::FormInfo& Program::formInfo() {
    return ini_->records().form;
}

void Program::applyViewPrefs() {
    viewPrefs_ = readViewPrefs(viewPrefsFile(settingsFolder(), platform::services().location.baseName));
    form1_->setScale(viewPrefs_.scale);
    form1_->setStaysOnTop(viewPrefs_.onTop);
    applyScrollDuringSyncPlay();
}

void Program::applyScrollDuringSyncPlay() {
    // Only the stop name's scroll runs during the wait: no event is handled, so
    // a click, a key or a replay's next action still waits for the sound, and
    // chime, display change and speech keep their order.
    if (viewPrefs_.scrollDuringSyncPlay)
        sound::setSyncPlayTick([this] {
            if (form1_) form1_->ChimeiCtl->advanceWhileHeld();
        });
    else
        sound::setSyncPlayTick({});
}

void Program::saveViewPrefs() {
    // A choice that cannot be kept still applies for this run.
    writeViewPrefs(viewPrefsFile(settingsFolder(), platform::services().location.baseName), viewPrefs_);
}

// The scale is read back from the panel, so the file keeps what the panel took and not what was
// asked for. The console is moved last, because the overlap depends on the panel's new size.
void Program::setPanelScale(double scale) {
    form1_->setScale(scale);
    viewPrefs_.scale = form1_->scale();
    saveViewPrefs();
    keepConsoleClearOfPanel();
}

void Program::keepConsoleClearOfPanel() {
    if (!form1_ || !frmCtl_ || !form1_->isVisible() || !frmCtl_->isVisible()) return;
    // A panel in full screen leaves no free place beside it, and a minimised console covers
    // nothing.
    if (form1_->fullScreenView() || frmCtl_->isMinimized()) return;
    const QRect panel = form1_->frameGeometry();
    const QScreen* screen = form1_->screen() ? form1_->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    // Takes the larger of the framed and the unframed size, so the rectangle is at least as big as
    // the window's own area even if the frame's size is not known yet.
    const QRect console(frmCtl_->pos(), frmCtl_->frameGeometry().size().expandedTo(frmCtl_->size()));
    if (const std::optional<QPoint> to = placeClearOf(console, panel, screen->geometry()))
        moveToSavedPosition(*frmCtl_, *to);
}

void Program::setPanelOnTop(bool on) {
    form1_->setStaysOnTop(on);
    viewPrefs_.onTop = on;
    saveViewPrefs();
}

void Program::setReplayCountdown(bool on) {
    viewPrefs_.countdown = on;
    saveViewPrefs();
}

void Program::setScrollDuringSyncPlay(bool on) {
    viewPrefs_.scrollDuringSyncPlay = on;
    applyScrollDuringSyncPlay();
    saveViewPrefs();
}

void Program::showConsole() {
    frmCtl_->showNormal();
    frmCtl_->raise();
    frmCtl_->activateWindow();
}

// Both marks can stand together, as in "集中操作盤 [記録中] [再生中]". The null checks matter when a helper
// reports a change while it is being released: its pointer is already null by then.
void Program::showTripState() {
    QString title = QStringLiteral("集中操作盤");
    if (recorder_ && recorder_->recording()) title += QStringLiteral(" [記録中]");
    if (player_ && player_->active()) title += QStringLiteral(" [再生中]");
    frmCtl_->setWindowTitle(title);
}

// The place is worked out only when the editor is made, so a later opening finds it where the user
// left it.
RouteEditor& Program::showRouteEditor() {
    if (!routeEditor_) {
        routeEditor_ = std::make_unique<RouteEditor>(*this);
        placeRouteEditor();
    }
    routeEditor_->show();
    // Only the minimised flag is cleared, so a maximised editor comes back maximised.
    routeEditor_->setWindowState(routeEditor_->windowState() & ~Qt::WindowMinimized);
    routeEditor_->raise();
    routeEditor_->activateWindow();
    return *routeEditor_;
}

// The editor's first place: below the panel, else right of it, on the
// panel's screen and as little over the console as the screen allows.
void Program::placeRouteEditor() {
    QScreen* screen = form1_->screen() ? form1_->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QRect panel = form1_->isVisible() ? form1_->frameGeometry() : QRect();
    const QRect console = frmCtl_->isVisible() ? frmCtl_->frameGeometry() : QRect();
    // The editor is held to at least 16 pixels less than the screen area's width and 40 less than
    // its height.
    QSize size = routeEditor_->size().boundedTo(area.size() - QSize(16, 40));
    std::vector<QRect> candidates;
    if (panel.isValid()) {
        candidates.emplace_back(QPoint(panel.left(), panel.bottom() + 1), size);
        // Narrowed to end left of the console, when that leaves a useful width.
        if (console.isValid() && console.left() - panel.left() >= 720)
            candidates.emplace_back(
                QPoint(panel.left(), panel.bottom() + 1),
                QSize(std::min(size.width(), console.left() - panel.left()), size.height()));
        candidates.emplace_back(QPoint(panel.right() + 1, panel.top()), size);
    }
    // Added without a condition, so there is a candidate even when the panel is hidden.
    candidates.emplace_back(area.topLeft(), size);
    QRect best;
    int bestCost = INT_MAX;
    for (const QRect& c : candidates) {
        // The cost is taken after the candidate is pulled onto the screen, since that move can
        // push it back over a window.
        const QRect r = pulledOnto(c, area);
        const QRect overPanel = r.intersected(panel), overConsole = r.intersected(console);
        // Covering the panel weighs four times as much as covering the console: 100 × 50 pixels of
        // panel cost 20000, the same as 200 × 100 pixels of console. A hidden window has an empty
        // rectangle and costs nothing.
        const int cost =
            4 * overPanel.width() * overPanel.height() + overConsole.width() * overConsole.height();
        // The strict comparison lets the earlier candidate win a tie, so the place below the panel
        // is taken when several cost nothing.
        if (cost < bestCost) {
            bestCost = cost;
            best = r;
        }
    }
    routeEditor_->resize(best.size());
    routeEditor_->move(best.topLeft());
}

bool Program::routeEditorMayClose() {
    return !routeEditor_ || routeEditor_->maybeSave();
}

// The windows are hidden, not closed, so no close event asks about unsaved work here. A caller
// that wants the question asks routeEditorMayClose first. When onEnd is set, it takes the place of
// leaving the event loop.
void Program::endProgram() {
    if (routeEditor_) routeEditor_->hide();
    if (player_) player_->stop();
    if (recorder_) recorder_->stop(false);
    form1_->ChimeiCtl->stopScrolling();
    if (frmOption_) frmOption_->hide();
    frmCtl_->hide();
    form1_->hide();
    if (onEnd)
        onEnd();
    else
        QCoreApplication::exit(0);
}

} // namespace windows
