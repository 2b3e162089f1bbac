#include "windows/Keys.h"

#include "windows/ConsoleActions.h"
#include "windows/Form1.h"
#include "windows/frmCtl.h"

#include <QAbstractButton>
#include <QEvent>
#include <QShortcut>

namespace windows {

namespace {

QString keyTip(const ConsoleAction& a) {
    return a.what + QStringLiteral("（キー：") + a.keyNames + QStringLiteral("）");
}

// Follows the keypad frame in and out of the front: while it is behind, its
// keys are off, so a typed digit reaches the digit list that has the focus.
class KeypadKeysFollower : public QObject {
  public:
    KeypadKeysFollower(QWidget* keypadFrame, std::vector<QShortcut*> keys)
        : QObject(keypadFrame), frame_(keypadFrame), keys_(std::move(keys)) {
        keypadFrame->installEventFilter(this);
        sync();
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == frame_ && (e->type() == QEvent::ShowToParent || e->type() == QEvent::HideToParent))
            sync();
        return false;
    }

  private:
    void sync() {
        // Hidden explicitly means behind the list frame; a console that is not
        // on screen yet does not count.
        const bool front = !frame_->isHidden();
        for (QShortcut* s : keys_)
            s->setEnabled(front);
    }
    QWidget* frame_;
    std::vector<QShortcut*> keys_;
};

// Enter on the console works the focused control, as Space does: the front
// frame's リセット only from inside the entry frame (its digit lists, its
// keypad); a button elsewhere is pressed, anything else takes no Enter. True
// when Enter is dealt with here. On the panel, which has no controls, Enter
// stays the リセット key.
bool enterPressesFocusedButton(frmCtl& console) {
    QWidget* focus = console.isActiveWindow() ? console.focusWidget() : nullptr;
    if (!focus || focus == &console) return false;
    if (console.Frame1[static_cast<size_t>(console.frontEntryFrame())]->isAncestorOf(focus)) return false;
    if (auto* b = qobject_cast<QAbstractButton*>(focus)) b->click();
    return true;
}

} // namespace

void installOperatorKeys(frmCtl& console, Form1& panel) {
    std::vector<QShortcut*> keypadKeys;
    for (const ConsoleAction& a : consoleActions()) {
        for (QWidget* window : {static_cast<QWidget*>(&console), static_cast<QWidget*>(&panel)}) {
            for (const QKeySequence& seq : a.keys) {
                auto* s = new QShortcut(seq, window);
                s->setContext(Qt::WindowShortcut);
                s->setAutoRepeat(false);
                // A click does nothing on a disabled button, so neither does its key.
                QObject::connect(s, &QShortcut::activated, &console, [&console, &a] {
                    if (a.yieldsToFocusedButton && enterPressesFocusedButton(console)) return;
                    if (QAbstractButton* b = a.control(console, a.index)) b->click();
                });
                if (a.keypadOnly) keypadKeys.push_back(s);
            }
        }
        if (!a.keys.empty() && a.tipped)
            for (QWidget* w : a.tipped(console, a.index))
                w->setToolTip(keyTip(a));
    }
    new KeypadKeysFollower(console.Frame1[1], std::move(keypadKeys));
    console.Frame1[1]->setToolTip(
        console.Frame1[1]->toolTip() +
        QStringLiteral("\nキーボードでは数字キー、/（系統）、*（区間）、Enter（リセット）"));
}

} // namespace windows
