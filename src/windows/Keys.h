#pragma once
// Keyboard operation: each key works one console control, exactly as a click
// on it would (the same handler, nothing while the control is disabled),
// whichever of the two windows has the focus. Qt window shortcuts, so they
// work the same on X11 and Wayland and never grab the keyboard from other
// programs.
#include <QKeySequence>
#include <QString>
#include <vector>

class QAbstractButton;

namespace windows {

class Form1;
class frmCtl;

struct OperatorKey {
    // What the key works, in the console's words.
    enum class Control {
        Forward,   // データ送り
        Back,      // データ戻し
        Clear,     // 表示消去 (down, and up again)
        Reset,     // the front entry frame's リセット
        LateNight, // 深夜料金
        KeypadKey, // a keypad key (index: 0..9, 10 系統, 11 区間), while the keypad is in front
    };
    Control control;
    int index = 0;
    std::vector<QKeySequence> keys;
    // How the keys are named in the tooltips ("→ / PageDown").
    QString names;
};

// Every key of the program.
const std::vector<OperatorKey>& operatorKeys();

// The button a key of this kind presses on the console right now (the front
// frame's リセット, the inner button of a check box).
QAbstractButton* buttonFor(frmCtl& console, const OperatorKey& key);

// Installs every key on both windows and names the keys in the console's
// tooltips. The keypad's keys are live only while the keypad is in front:
// behind it, the digit lists take typed digits themselves.
void installOperatorKeys(frmCtl& console, Form1& panel);

} // namespace windows
