#include "windows/Keys.h"

#include "windows/Form1.h"
#include "windows/frmCtl.h"

#include <QAbstractButton>
#include <QEvent>
#include <QShortcut>

namespace windows {

namespace {

using C = OperatorKey::Control;

std::vector<OperatorKey> buildKeys() {
    // A presenter remote sends PageDown and PageUp for its two buttons.
    std::vector<OperatorKey> keys = {
        {C::Forward,
         0,
         {QKeySequence(Qt::Key_Right), QKeySequence(Qt::Key_PageDown)},
         QStringLiteral("→ / PageDown")},
        {C::Back,
         0,
         {QKeySequence(Qt::Key_Left), QKeySequence(Qt::Key_PageUp)},
         QStringLiteral("← / PageUp")},
        {C::Clear, 0, {QKeySequence(Qt::Key_Delete)}, QStringLiteral("Delete")},
        {C::Reset, 0, {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}, QStringLiteral("Enter")},
        {C::LateNight, 0, {QKeySequence(Qt::Key_N)}, QStringLiteral("N")},
    };
    for (int d = 0; d <= 9; ++d)
        keys.push_back({C::KeypadKey, d, {QKeySequence(Qt::Key_0 + d)}, QString::number(d)});
    // Beside the digits on a numeric keypad.
    keys.push_back({C::KeypadKey, 10, {QKeySequence(Qt::Key_Slash)}, QStringLiteral("/")});
    keys.push_back({C::KeypadKey, 11, {QKeySequence(Qt::Key_Asterisk)}, QStringLiteral("*")});
    return keys;
}

// What the tooltips call each control.
QString controlName(const OperatorKey& k) {
    switch (k.control) {
    case C::Forward:
        return QStringLiteral("データ送り");
    case C::Back:
        return QStringLiteral("データ戻し");
    case C::Clear:
        return QStringLiteral("表示消去");
    case C::Reset:
        return QStringLiteral("リセット");
    case C::LateNight:
        return QStringLiteral("深夜料金");
    case C::KeypadKey:
        return k.index <= 9    ? QString::number(k.index)
               : k.index == 10 ? QStringLiteral("系統")
                               : QStringLiteral("区間");
    }
    return QString();
}

QString keyTip(const OperatorKey& k) {
    return controlName(k) + QStringLiteral("（キー：") + k.names + QStringLiteral("）");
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

const std::vector<OperatorKey>& operatorKeys() {
    static const std::vector<OperatorKey> keys = buildKeys();
    return keys;
}

QAbstractButton* buttonFor(frmCtl& console, const OperatorKey& key) {
    switch (key.control) {
    case C::Forward:
        return console.Command2[1];
    case C::Back:
        return console.Command2[0];
    case C::Clear:
        return console.Check1->button();
    case C::Reset:
        return console.Command1[static_cast<size_t>(console.frontEntryFrame())];
    case C::LateNight:
        return console.Check2->button();
    case C::KeypadKey:
        return console.CommandButton1[static_cast<size_t>(key.index)];
    }
    return nullptr;
}

void installOperatorKeys(frmCtl& console, Form1& panel) {
    std::vector<QShortcut*> keypadKeys;
    for (const OperatorKey& k : operatorKeys()) {
        for (QWidget* window : {static_cast<QWidget*>(&console), static_cast<QWidget*>(&panel)}) {
            for (const QKeySequence& seq : k.keys) {
                auto* s = new QShortcut(seq, window);
                s->setContext(Qt::WindowShortcut);
                s->setAutoRepeat(false);
                // A click does nothing on a disabled button, so neither does its key.
                QObject::connect(s, &QShortcut::activated, &console, [&console, &k] {
                    if (k.control == C::Reset && enterPressesFocusedButton(console)) return;
                    if (QAbstractButton* b = buttonFor(console, k)) b->click();
                });
                if (k.control == C::KeypadKey) keypadKeys.push_back(s);
            }
        }
    }
    new KeypadKeysFollower(console.Frame1[1], std::move(keypadKeys));

    auto tip = [](QWidget* w, C control, int index = 0) {
        for (const OperatorKey& k : operatorKeys())
            if (k.control == control && k.index == index) w->setToolTip(keyTip(k));
    };
    tip(console.Command2[1], C::Forward);
    tip(console.Command2[0], C::Back);
    tip(console.Check1, C::Clear);
    tip(console.Command1[0], C::Reset);
    tip(console.Command1[1], C::Reset);
    tip(console.Check2, C::LateNight);
    for (int i = 0; i <= 11; ++i)
        tip(console.CommandButton1[static_cast<size_t>(i)], C::KeypadKey, i);
    console.Frame1[1]->setToolTip(
        console.Frame1[1]->toolTip() +
        QStringLiteral("\nキーボードでは数字キー、/（系統）、*（区間）、Enter（リセット）"));
}

} // namespace windows
