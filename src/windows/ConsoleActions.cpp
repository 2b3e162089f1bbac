/*
 * Builds the table that ties each console action to its button, tool tips, keys, recording hook
 * and replay kind, and looks rows up for a replay. The table is built on first use and then stays
 * constant. Its rows hold plain functions that receive the console when they are called, so no row
 * keeps a pointer to a window. Recording hooks connect to a control's signal and pass a TripAction
 * to operatorInput; in the other direction, replayedAction leads from a TripAction back to the row
 * whose button is to be pressed.
 */
#include "windows/ConsoleActions.h"

#include "windows/frmCtl.h"

#include <QAbstractButton>
#include <QLatin1String>
#include <utility>

namespace windows {

namespace {

using K = model::TripAction::Kind;

// The lambdas assigned to row fields must capture nothing, or they would not convert to the
// function pointers in ConsoleAction. What differs between rows sharing one lambda therefore
// arrives as the index argument.
std::vector<ConsoleAction> buildActions() {
    auto forward = [](frmCtl& c, int) -> QAbstractButton* { return c.Command2[1]; };
    auto back = [](frmCtl& c, int) -> QAbstractButton* { return c.Command2[0]; };
    auto clear = [](frmCtl& c, int) -> QAbstractButton* { return c.Check1->button(); };
    // The frame in front is asked for at each call, so the button must be fetched anew for every
    // press and not kept.
    auto reset = [](frmCtl& c, int) -> QAbstractButton* {
        return c.Command1[static_cast<size_t>(c.frontEntryFrame())];
    };
    auto lateNight = [](frmCtl& c, int) -> QAbstractButton* { return c.Check2->button(); };
    // One function serves all twelve keypad rows, the ten digits and the two named keys; the row's
    // index picks the button.
    auto keypad = [](frmCtl& c, int i) -> QAbstractButton* {
        return c.CommandButton1[static_cast<size_t>(i)];
    };
    auto tapeNext = [](frmCtl& c, int) -> QAbstractButton* { return c.cmdTapeNext; };
    auto tapeBack = [](frmCtl& c, int) -> QAbstractButton* { return c.cmdTapeBack; };
    auto tapeStop = [](frmCtl& c, int) -> QAbstractButton* { return c.cmdTapeStop; };

    // These return lists because an action can have more than one control to label: the reset has
    // a button in both entry frames, and both show its keys whichever is in front.
    auto tipForward = [](frmCtl& c, int) -> std::vector<QWidget*> { return {c.Command2[1]}; };
    auto tipBack = [](frmCtl& c, int) -> std::vector<QWidget*> { return {c.Command2[0]}; };
    auto tipClear = [](frmCtl& c, int) -> std::vector<QWidget*> { return {c.Check1}; };
    auto tipReset = [](frmCtl& c, int) -> std::vector<QWidget*> { return {c.Command1[0], c.Command1[1]}; };
    auto tipLateNight = [](frmCtl& c, int) -> std::vector<QWidget*> { return {c.Check2}; };
    auto tipKeypad = [](frmCtl& c, int i) -> std::vector<QWidget*> {
        return {c.CommandButton1[static_cast<size_t>(i)]};
    };

    // What a trip notes for each: the same for every press, or read from the
    // control as the handler will find it.
    auto recordForward = [](frmCtl& c, int) {
        // The console is the context object of the connection, so Qt drops the connection when the
        // console is destroyed and the captured reference is not used after that.
        QObject::connect(c.Command2[1], &QAbstractButton::clicked, &c,
                         [&c] { c.operatorInput(model::TripAction::simple(K::Forward)); });
    };
    auto recordBack = [](frmCtl& c, int) {
        QObject::connect(c.Command2[0], &QAbstractButton::clicked, &c,
                         [&c] { c.operatorInput(model::TripAction::simple(K::Back)); });
    };
    auto recordClear = [](frmCtl& c, int) {
        // One check box stands for two trip actions: value 1 is noted as Clear, any other value as
        // Release. That is why its row names no replay kind.
        QObject::connect(c.Check1, &platform::CheckBox::Click, &c, [&c] {
            c.operatorInput(model::TripAction::simple(c.Check1->value() == 1 ? K::Clear : K::Release));
        });
    };
    // Either frame's リセット, with the route and section entered in it.
    auto recordReset = [](frmCtl& c, int) {
        // The row's single call connects both frames, so the index is ignored. f is captured by
        // value; a reference to the loop variable would dangle by the time of the click.
        for (int f = 0; f < 2; ++f)
            QObject::connect(c.Command1[static_cast<size_t>(f)], &QAbstractButton::clicked, &c, [&c, f] {
                // The entry is read at the click, not when connecting, so the action holds what is
                // entered in that frame at that moment.
                const auto [route, section] = c.enteredEntry(f);
                c.operatorInput(model::TripAction::reset(route, section));
            });
    };
    auto recordLateNight = [](frmCtl& c, int) {
        QObject::connect(c.Check2, &platform::CheckBox::Click, &c,
                         [&c] { c.operatorInput(model::TripAction::lateNight(c.Check2->value() == 1)); });
    };
    auto recordKey = [](frmCtl& c, int i) {
        // i is both the button's position and the key number noted in the trip, so CommandButton1
        // must stay in the order of the key numbers.
        QObject::connect(c.CommandButton1[static_cast<size_t>(i)], &QAbstractButton::clicked, &c,
                         [&c, i] { c.operatorInput(model::TripAction::key(i)); });
    };
    auto recordRouteDigit = [](frmCtl& c, int i) {
        // The digit's place is fixed when connecting, its value read at the click: choosing index
        // 7 in the first list notes routeDigit(0, 7).
        QObject::connect(c.List2[static_cast<size_t>(i)], &DigitList::Click, &c, [&c, i] {
            c.operatorInput(model::TripAction::routeDigit(i, c.List2[static_cast<size_t>(i)]->listIndex()));
        });
    };
    auto recordSectionDigit = [](frmCtl& c, int i) {
        QObject::connect(c.List3[static_cast<size_t>(i)], &DigitList::Click, &c, [&c, i] {
            c.operatorInput(model::TripAction::sectionDigit(i, c.List3[static_cast<size_t>(i)]->listIndex()));
        });
    };
    auto recordBacklight = [](frmCtl& c, int i) {
        // No value is read here: each option button has its own connection, and its position alone
        // says which setting was chosen.
        QObject::connect(c.Option4[static_cast<size_t>(i)], &platform::OptionButton::Click, &c,
                         [&c, i] { c.operatorInput(model::TripAction::backlight(i)); });
    };
    auto recordTapeNext = [](frmCtl& c, int) {
        QObject::connect(c.cmdTapeNext, &QAbstractButton::clicked, &c,
                         [&c] { c.operatorInput(model::TripAction::simple(K::AnnounceNext)); });
    };
    auto recordTapeBack = [](frmCtl& c, int) {
        QObject::connect(c.cmdTapeBack, &QAbstractButton::clicked, &c,
                         [&c] { c.operatorInput(model::TripAction::simple(K::AnnounceBack)); });
    };
    auto recordTapeStop = [](frmCtl& c, int) {
        QObject::connect(c.cmdTapeStop, &QAbstractButton::clicked, &c,
                         [&c] { c.operatorInput(model::TripAction::simple(K::AnnounceStop)); });
    };

    // A presenter remote sends PageDown and PageUp for its two buttons.
    std::vector<ConsoleAction> rows = {
        {QStringLiteral("データ送り"),
         0,
         forward,
         tipForward,
         {QKeySequence(Qt::Key_Right), QKeySequence(Qt::Key_PageDown)},
         QStringLiteral("→ / PageDown"),
         K::Forward,
         false,
         false,
         recordForward},
        {QStringLiteral("データ戻し"),
         0,
         back,
         tipBack,
         {QKeySequence(Qt::Key_Left), QKeySequence(Qt::Key_PageUp)},
         QStringLiteral("← / PageUp"),
         K::Back,
         false,
         false,
         recordBack},
        {QStringLiteral("表示消去"),
         0,
         clear,
         tipClear,
         {QKeySequence(Qt::Key_Delete)},
         QStringLiteral("Delete"),
         std::nullopt,
         false,
         false,
         recordClear},
        {QStringLiteral("リセット"),
         0,
         reset,
         tipReset,
         {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)},
         QStringLiteral("Enter"),
         std::nullopt,
         false,
         true,
         recordReset},
        {QStringLiteral("深夜料金"),
         0,
         lateNight,
         tipLateNight,
         {QKeySequence(Qt::Key_N)},
         QStringLiteral("N"),
         std::nullopt,
         false,
         false,
         recordLateNight},
    };
    // Qt's digit key codes are consecutive, so Key_0 + 7 is Key_7. These rows share the kind Key
    // and differ in index, which replayedAction compares to tell them apart.
    for (int d = 0; d <= 9; ++d)
        rows.push_back({QString::number(d),
                        d,
                        keypad,
                        tipKeypad,
                        {QKeySequence(Qt::Key_0 + d)},
                        QString::number(d),
                        K::Key,
                        true,
                        false,
                        recordKey});
    // Beside the digits on a numeric keypad.
    rows.push_back({QStringLiteral("系統"),
                    model::TripAction::KeyRoute,
                    keypad,
                    tipKeypad,
                    {QKeySequence(Qt::Key_Slash)},
                    QStringLiteral("/"),
                    K::Key,
                    true,
                    false,
                    recordKey});
    // KeySection serves as the index in both directions: it picks the button in CommandButton1 and
    // is matched against the recorded key on replay.
    rows.push_back({QStringLiteral("区間"),
                    model::TripAction::KeySection,
                    keypad,
                    tipKeypad,
                    {QKeySequence(Qt::Key_Asterisk)},
                    QStringLiteral("*"),
                    K::Key,
                    true,
                    false,
                    recordKey});
    // The announcement group: no keys, pressed by a replay.
    rows.push_back({QStringLiteral("送り"),
                    0,
                    tapeNext,
                    nullptr,
                    {},
                    QString(),
                    K::AnnounceNext,
                    false,
                    false,
                    recordTapeNext});
    // With a null tipped function and no keys, this row has nothing for a tool tip to show; code
    // that walks the table must test tipped before calling it.
    rows.push_back({QStringLiteral("戻し"),
                    0,
                    tapeBack,
                    nullptr,
                    {},
                    QString(),
                    K::AnnounceBack,
                    false,
                    false,
                    recordTapeBack});
    rows.push_back({QStringLiteral("■"),
                    0,
                    tapeStop,
                    nullptr,
                    {},
                    QString(),
                    K::AnnounceStop,
                    false,
                    false,
                    recordTapeStop});
    // Recorded with their values and replayed by setting them: no control to
    // press and no keys (typed digits reach the list that has the focus).
    const auto valued = [&rows](QString what, int index, void (*record)(frmCtl&, int)) {
        // The fields not set below keep their defaults: null control and tipped functions, no keys
        // and an empty replayed. That last one keeps replayedAction from returning these rows.
        ConsoleAction row;
        row.what = std::move(what);
        row.index = index;
        row.record = record;
        rows.push_back(std::move(row));
    };
    // The index counts from 0 and the label from 1: index 0 is named "系統 1 桁目" and index 4 "系統 5
    // 桁目".
    for (int i = 0; i < 5; ++i)
        valued(QStringLiteral("系統 %1 桁目").arg(i + 1), i, recordRouteDigit);
    for (int i = 0; i < 3; ++i)
        valued(QStringLiteral("区間 %1 桁目").arg(i + 1), i, recordSectionDigit);
    // The order must follow Option4, since the same i picks the label and the button: 0 is OFF, 1
    // is ON1 and 2 is ON2.
    const char* lights[] = {"OFF", "ON1", "ON2"};
    for (int i = 0; i < 3; ++i)
        valued(QStringLiteral("バックライト ") + QLatin1String(lights[i]), i, recordBacklight);
    return rows;
}

} // namespace

// The static is initialised once, on the first call, and is not changed afterwards. References to
// it, and the row pointers that replayedAction hands out, stay valid until the program's static
// objects are destroyed.
const std::vector<ConsoleAction>& consoleActions() {
    static const std::vector<ConsoleAction> rows = buildActions();
    return rows;
}

const ConsoleAction* replayedAction(const model::TripAction& action) {
    for (const ConsoleAction& row : consoleActions()) {
        // An empty optional is unequal to every kind, so rows without a replay kind are skipped
        // here without a test of their own.
        if (row.replayed != action.kind) continue;
        // For key 3 the rows of keys 0, 1 and 2 match in kind but are passed over until index 3
        // comes. For other kinds the action's index is ignored, as each has a single row.
        if (action.kind == K::Key && row.index != action.index) continue;
        return &row;
    }
    // Reached for kinds that no row names as its replay, such as Clear and Release, and for a key
    // number without a row. The caller must test for null.
    return nullptr;
}

} // namespace windows
