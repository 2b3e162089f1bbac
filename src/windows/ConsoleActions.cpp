#include "windows/ConsoleActions.h"

#include "windows/frmCtl.h"

#include <QAbstractButton>

namespace windows {

namespace {

using K = model::TripAction::Kind;

std::vector<ConsoleAction> buildActions() {
    auto forward = [](frmCtl& c, int) -> QAbstractButton* { return c.Command2[1]; };
    auto back = [](frmCtl& c, int) -> QAbstractButton* { return c.Command2[0]; };
    auto clear = [](frmCtl& c, int) -> QAbstractButton* { return c.Check1->button(); };
    auto reset = [](frmCtl& c, int) -> QAbstractButton* {
        return c.Command1[static_cast<size_t>(c.frontEntryFrame())];
    };
    auto lateNight = [](frmCtl& c, int) -> QAbstractButton* { return c.Check2->button(); };
    auto keypad = [](frmCtl& c, int i) -> QAbstractButton* {
        return c.CommandButton1[static_cast<size_t>(i)];
    };
    auto tapeNext = [](frmCtl& c, int) -> QAbstractButton* { return c.cmdTapeNext; };
    auto tapeBack = [](frmCtl& c, int) -> QAbstractButton* { return c.cmdTapeBack; };
    auto tapeStop = [](frmCtl& c, int) -> QAbstractButton* { return c.cmdTapeStop; };

    auto tipForward = [](frmCtl& c, int) -> std::vector<QWidget*> { return {c.Command2[1]}; };
    auto tipBack = [](frmCtl& c, int) -> std::vector<QWidget*> { return {c.Command2[0]}; };
    auto tipClear = [](frmCtl& c, int) -> std::vector<QWidget*> { return {c.Check1}; };
    auto tipReset = [](frmCtl& c, int) -> std::vector<QWidget*> { return {c.Command1[0], c.Command1[1]}; };
    auto tipLateNight = [](frmCtl& c, int) -> std::vector<QWidget*> { return {c.Check2}; };
    auto tipKeypad = [](frmCtl& c, int i) -> std::vector<QWidget*> {
        return {c.CommandButton1[static_cast<size_t>(i)]};
    };

    // A presenter remote sends PageDown and PageUp for its two buttons.
    std::vector<ConsoleAction> rows = {
        {QStringLiteral("データ送り"),
         0,
         forward,
         tipForward,
         {QKeySequence(Qt::Key_Right), QKeySequence(Qt::Key_PageDown)},
         QStringLiteral("→ / PageDown"),
         K::Forward},
        {QStringLiteral("データ戻し"),
         0,
         back,
         tipBack,
         {QKeySequence(Qt::Key_Left), QKeySequence(Qt::Key_PageUp)},
         QStringLiteral("← / PageUp"),
         K::Back},
        {QStringLiteral("表示消去"),
         0,
         clear,
         tipClear,
         {QKeySequence(Qt::Key_Delete)},
         QStringLiteral("Delete"),
         std::nullopt},
        {QStringLiteral("リセット"),
         0,
         reset,
         tipReset,
         {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)},
         QStringLiteral("Enter"),
         std::nullopt,
         false,
         true},
        {QStringLiteral("深夜料金"),
         0,
         lateNight,
         tipLateNight,
         {QKeySequence(Qt::Key_N)},
         QStringLiteral("N"),
         std::nullopt},
    };
    for (int d = 0; d <= 9; ++d)
        rows.push_back({QString::number(d),
                        d,
                        keypad,
                        tipKeypad,
                        {QKeySequence(Qt::Key_0 + d)},
                        QString::number(d),
                        K::Key,
                        true});
    // Beside the digits on a numeric keypad.
    rows.push_back({QStringLiteral("系統"),
                    model::TripAction::KeyRoute,
                    keypad,
                    tipKeypad,
                    {QKeySequence(Qt::Key_Slash)},
                    QStringLiteral("/"),
                    K::Key,
                    true});
    rows.push_back({QStringLiteral("区間"),
                    model::TripAction::KeySection,
                    keypad,
                    tipKeypad,
                    {QKeySequence(Qt::Key_Asterisk)},
                    QStringLiteral("*"),
                    K::Key,
                    true});
    // The announcement group: no keys, pressed by a replay.
    rows.push_back({QStringLiteral("送り"), 0, tapeNext, nullptr, {}, QString(), K::AnnounceNext});
    rows.push_back({QStringLiteral("戻し"), 0, tapeBack, nullptr, {}, QString(), K::AnnounceBack});
    rows.push_back({QStringLiteral("■"), 0, tapeStop, nullptr, {}, QString(), K::AnnounceStop});
    return rows;
}

} // namespace

const std::vector<ConsoleAction>& consoleActions() {
    static const std::vector<ConsoleAction> rows = buildActions();
    return rows;
}

const ConsoleAction* replayedAction(const model::TripAction& action) {
    for (const ConsoleAction& row : consoleActions()) {
        if (row.replayed != action.kind) continue;
        if (action.kind == K::Key && row.index != action.index) continue;
        return &row;
    }
    return nullptr;
}

} // namespace windows
