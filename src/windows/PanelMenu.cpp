/*
 * Builds the right-button menus of the panel and of the console. Their actions hold no state of
 * their own: a click calls the program, the panel, the recorder, the player or the video export,
 * and sync() copies the resulting state back into check marks and enabled flags. Both menus also
 * run sync() just before they show, so changes made elsewhere, such as by a key, are picked up.
 */
#include "windows/PanelMenu.h"
#include "platform/Session.h"
#include "windows/DigitList.h"
#include "windows/Form1.h"
#include "windows/Program.h"
#include "windows/TripPlayer.h"
#include "windows/TripRecorder.h"
#include "windows/VideoExport.h"
#include "windows/frmCtl.h"

#include <QActionGroup>

namespace windows {

namespace {

// QString::number drops a needless fraction, so 1.5 reads "×1.5" and 2.0 reads "×2".
QString scaleCaption(double s) {
    return QStringLiteral("×") + QString::number(s);
}

} // namespace

PanelMenu::PanelMenu(Program& program, QWidget* parent) : QMenu(parent), program_(program) {
    QMenu* zoom = addMenu(QStringLiteral("拡大"));
    // The fixed scales and the fit item added below share this group, so choosing one unchecks the
    // others.
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    for (size_t i = 0; i < Form1::Scales.size(); ++i) {
        const double s = Form1::Scales[i];
        QAction* a = zoom->addAction(scaleCaption(s));
        a->setCheckable(true);
        group->addAction(a);
        // Qt has already changed the check mark when triggered arrives; sync() then sets it from
        // the scale the panel really holds.
        connect(a, &QAction::triggered, this, [this, s] {
            program_.setPanelScale(s);
            sync();
        });
        scales_[i] = a;
    }
    fit_ = zoom->addAction(QStringLiteral("画面に合わせる"));
    fit_->setCheckable(true);
    group->addAction(fit_);
    connect(fit_, &QAction::triggered, this, [this] {
        program_.setPanelScale(Form1::FitScale);
        sync();
    });
    fullScreen_ = addAction(QStringLiteral("全画面表示"));
    fullScreen_->setCheckable(true);
    fullScreen_->setShortcut(QKeySequence(Qt::Key_F11));
    // The panel takes F11 and Esc itself; the menu only shows the key.
    fullScreen_->setShortcutContext(Qt::WidgetShortcut);
    // The new state is the opposite of the panel's, not the item's check mark, which the click has
    // already flipped. If the panel cannot enter full screen, sync() takes the mark away again.
    connect(fullScreen_, &QAction::triggered, this, [this] {
        Form1* panel = program_.form1();
        panel->setFullScreenView(!panel->fullScreenView());
        sync();
    });
    onTop_ = addAction(QStringLiteral("常に手前に表示"));
    onTop_->setCheckable(true);
    if (platform::nativeWayland()) {
        // Only the compositor stacks windows there; changing the flag would
        // only make the panel jump elsewhere.
        onTop_->setEnabled(false);
        onTop_->setToolTip(QStringLiteral("Wayland のデスクトップでは、ウィンドウを常に手前に置くかどうかは"
                                          "デスクトップが決めるため、ここでは設定できません。"));
        // A QMenu does not show its actions' tooltips by default, so without this the reason for
        // the disabled item would stay unseen.
        setToolTipsVisible(true);
    }
    // The panel's state decides, so an item shown before a change elsewhere
    // still does what its check mark says.
    connect(onTop_, &QAction::triggered, this, [this] {
        program_.setPanelOnTop(!program_.form1()->staysOnTop());
        sync();
    });
    scrollDuringSyncPlay_ = addAction(QStringLiteral("同期再生中もスクロールする"));
    scrollDuringSyncPlay_->setCheckable(true);
    connect(scrollDuringSyncPlay_, &QAction::triggered, this, [this] {
        program_.setScrollDuringSyncPlay(!program_.viewPrefs().scrollDuringSyncPlay);
        sync();
    });
    addSeparator();
    showConsole_ = addAction(QStringLiteral("コンソールを表示"));
    connect(showConsole_, &QAction::triggered, this, [this] { program_.showConsole(); });
    connect(this, &QMenu::aboutToShow, this, &PanelMenu::sync);
    sync();
}

void PanelMenu::sync() {
    const Form1* panel = program_.form1();
    // The panel creates this menu in its own constructor, whose closing sync() may therefore find
    // no panel yet. The marks are then set when the menu is about to show.
    if (!panel) return;
    // Comparing doubles exactly works because the panel stores either an entry of Scales unchanged
    // or FitScale, which is 0.0 and matches none of them.
    for (size_t i = 0; i < Form1::Scales.size(); ++i)
        scales_[i]->setChecked(Form1::Scales[i] == panel->scale());
    // scale() is the choice, not the factor in use: a fit that comes out at exactly 2.0 checks
    // this item and not "×2".
    fit_->setChecked(panel->scale() == Form1::FitScale);
    fullScreen_->setChecked(panel->fullScreenView());
    // The scale applies once the full screen is left.
    for (QAction* a : scales_)
        a->setEnabled(!panel->fullScreenView());
    fit_->setEnabled(!panel->fullScreenView());
    onTop_->setChecked(panel->staysOnTop());
    scrollDuringSyncPlay_->setChecked(program_.viewPrefs().scrollDuringSyncPlay);
}

ConsoleMenu::ConsoleMenu(Program& program, QWidget* parent) : QMenu(parent), program_(program) {
    startRecording_ = addAction(QStringLiteral("記録開始"));
    connect(startRecording_, &QAction::triggered, this, [this] { program_.recorder().start(); });
    stopRecording_ = addAction(QStringLiteral("記録停止"));
    connect(stopRecording_, &QAction::triggered, this, [this] { program_.recorder().stop(); });
    addSeparator();
    play_ = addAction(QStringLiteral("再生..."));
    connect(play_, &QAction::triggered, this, [this] { program_.player().choose(); });
    stopPlaying_ = addAction(QStringLiteral("再生を止める"));
    connect(stopPlaying_, &QAction::triggered, this, [this] { program_.player().stop(); });
    countdown_ = addAction(QStringLiteral("再生前にカウントダウン（3, 2, 1）"));
    countdown_->setCheckable(true);
    connect(countdown_, &QAction::triggered, this, [this] {
        program_.setReplayCountdown(!program_.viewPrefs().countdown);
        sync();
    });
    addSeparator();
    exportVideo_ = addAction(QStringLiteral("動画に書き出す…"));
    connect(exportVideo_, &QAction::triggered, this, [this] { program_.videoExport().choose(); });
    addSeparator();
    routeEditor_ = addAction(QStringLiteral("路線データ編集…"));
    connect(routeEditor_, &QAction::triggered, this, [this] { program_.showRouteEditor(); });
    // The state is first read when the menu is about to show, so building the menu does not touch
    // the recorder, the player or the export.
    connect(this, &QMenu::aboutToShow, this, &ConsoleMenu::sync);
}

void ConsoleMenu::sync() {
    // Recording and playing are judged separately: while recording with no replay active, stop and
    // play are enabled and start is not.
    const bool recording = program_.recorder().recording();
    const bool playing = program_.player().active();
    startRecording_->setEnabled(!recording);
    stopRecording_->setEnabled(recording);
    play_->setEnabled(!playing);
    stopPlaying_->setEnabled(playing);
    countdown_->setChecked(program_.viewPrefs().countdown);
    exportVideo_->setEnabled(!program_.videoExport().running());
}

void installConsoleMenu(frmCtl& console, Program& program) {
    auto* menu = new ConsoleMenu(program, &console);
    // Qt emits customContextMenuRequested only under this policy.
    console.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&console, &QWidget::customContextMenuRequested, menu,
                     [&console, menu](const QPoint& at) {
                         // childAt gives the innermost widget, which may be a part inside a digit
                         // list, so the parents are searched up to the console. A click anywhere
                         // in a list opens no console menu; on the bare surface childAt gives null
                         // and the menu opens.
                         for (QWidget* w = console.childAt(at); w && w != &console; w = w->parentWidget())
                             if (qobject_cast<DigitList*>(w)) return;
                         // The signal's point is relative to the console, while popup takes screen
                         // coordinates.
                         menu->popup(console.mapToGlobal(at));
                     });
}

} // namespace windows
