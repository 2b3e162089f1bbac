#pragma once
// The console's operator actions, one row each: what the action is called on
// the console, the control that does it, its keys, how a trip records it and
// the trip action a replay presses it for. The keys (Keys.cpp), their tool
// tips, the trip recorder (frmCtl::connectHandlers) and the trip player read
// this table; a new keyed, recorded or replayed action is one row here.
#include "model/TripFile.h"

#include <QKeySequence>
#include <QString>
#include <optional>
#include <vector>

class QAbstractButton;
class QWidget;

namespace windows {

class frmCtl;

struct ConsoleAction {
    // Its name in the console's words, as the tool tips give it ("データ送り").
    QString what;
    // The control's index within its array (a keypad key's 0..11), or 0.
    int index = 0;
    // The button it presses on the console right now: the front entry frame's
    // リセット, the drawn button of a check box.
    QAbstractButton* (*control)(frmCtl& console, int index) = nullptr;
    // The controls whose tool tip names its keys.
    std::vector<QWidget*> (*tipped)(frmCtl& console, int index) = nullptr;
    std::vector<QKeySequence> keys;
    // How the keys are named in the tool tips ("→ / PageDown").
    QString keyNames;
    // The trip action a replay presses the control for; none for an action a
    // trip keeps with values of its own (the reset, 表示消去, 深夜料金, a digit,
    // the backlight).
    std::optional<model::TripAction::Kind> replayed;
    // Keys that work only while the keypad frame is in front.
    bool keypadOnly = false;
    // Its key (Enter) presses the console's button that has the focus instead,
    // when one has it.
    bool yieldsToFocusedButton = false;
    // How a trip records it: connects the control's own event to noting the
    // action it was (frmCtl::operatorInput). The console connects these before
    // its handlers, so the action is noted before its handler runs. None for
    // an action a trip does not record.
    void (*record)(frmCtl& console, int index) = nullptr;
};

const std::vector<ConsoleAction>& consoleActions();

// The row a trip action presses its control by: the same kind (and, for a
// keypad key, the same key); nullptr when its replay needs values of its own.
const ConsoleAction* replayedAction(const model::TripAction& action);

} // namespace windows
