/*
 * Checks that keyboard shortcuts on the console and on the panel do what the matching console
 * buttons do, and nothing while those buttons are disabled. Keys go through press() to the active
 * window's focus widget, and the resulting actions are collected in inputs through the console's
 * onOperatorInput. Stepping and clearing need a reset first, which resetRoute3() supplies. Digits,
 * slash and asterisk depend on the front frame as well: they work the keypad only while it is in
 * front, otherwise a digit goes to the focused list.
 */
#include "windows/Keys.h"
#include "NamedControls.h"
#include "ProgramFixture.h"

#include <QApplication>
#include <QTest>

using namespace testing_support;
using K = model::TripAction::Kind;

namespace {

// Keeps the actions reported by the console in order, so that a test can tell a key that was
// ignored from one that acted without visible effect.
class Keys : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        writeRoute("3", makeRoute(6));
        // The callback belongs to this console window, so a test that builds a new Program has to
        // set it again.
        ctl().onOperatorInput = [this](const model::TripAction& a) { inputs.push_back(a); };
    }
    // A key pressed while the window is active: it goes to the window's focus
    // widget, as the keyboard's would.
    void press(QWidget& window, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // focusWidget() can be null when nothing in the window has had the focus; the key then
        // goes to the window itself. A failed ASSERT here leaves only this helper, so the calling
        // test records the failure and carries on.
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QWidget* target = window.focusWidget() ? window.focusWidget() : &window;
        QTest::keyClick(target, static_cast<Qt::Key>(key), mods);
    }
    void resetRoute3() {
        keypadReset("3", "1");
        // Drops the actions and sounds of the reset itself, so that later checks see only what the
        // test does next.
        inputs.clear();
        services->media.commands.clear();
    }
    std::vector<model::TripAction> inputs;
};

// What a key did: the action the console was told of and what the panel shows.
struct Seen {
    std::vector<model::TripAction> inputs;
    // Counted from zero: row 2 shows 停留所3.
    int16_t row;
    int cleared;
    int lateNight;
    QString readouts;
    QString name;
};

// Runs each key on each window twice from the same start, once by clicking the button and once by
// pressing the key, and compares the results. The click is the reference, so a change in what a
// button does needs no new expected values here.
TEST_F(Keys, EachKeyDoesWhatItsButtonDoesOnEitherWindow) {
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        K kind;
    } cases[] = {
        {Qt::Key_Right, Qt::NoModifier, K::Forward}, {Qt::Key_PageDown, Qt::NoModifier, K::Forward},
        {Qt::Key_Left, Qt::NoModifier, K::Back},     {Qt::Key_PageUp, Qt::NoModifier, K::Back},
        {Qt::Key_Delete, Qt::NoModifier, K::Clear},  {Qt::Key_N, Qt::NoModifier, K::LateNight},
        {Qt::Key_Return, Qt::NoModifier, K::Reset},  {Qt::Key_Enter, Qt::KeypadModifier, K::Reset},
    };
    for (const Case& c : cases) {
        for (bool onConsole : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << "key " << c.key << (onConsole ? " on the console" : " on the panel"));
            // The same start for the key and for the click: route 3 at its second stop.
            auto run = [&](bool byKey) {
                // The old program has to be gone before the next is built; assigning alone would
                // construct the new one while the old still lived.
                program.reset();
                program = std::make_unique<windows::Program>();
                program->start();
                // A new program does not get the fare folder from the fixture's set-up, so it is
                // entered and stored again before route 3 is read.
                control<platform::TextBox>(opt(), "Text2_0")->setText(fareDir);
                opt().store();
                ctl().onOperatorInput = [this](const model::TripAction& a) { inputs.push_back(a); };
                resetRoute3();
                // From the second stop both a step forward and a step back have a row to go to.
                // This direct handler call reports no action, which is why the count below can be
                // exactly one.
                ctl().Command2_Click(1);
                if (byKey) {
                    // The console and the panel are different classes, so both sides are cast to
                    // their common base for the conditional to have one type.
                    press(onConsole ? static_cast<QWidget&>(ctl()) : static_cast<QWidget&>(panel()), c.key,
                          c.mods);
                } else {
                    // The button the operator would click for it.
                    QAbstractButton* button =
                        c.kind == K::Forward     ? control<platform::CommandButton>(ctl(), "Command2_1")
                        : c.kind == K::Back      ? control<platform::CommandButton>(ctl(), "Command2_0")
                        : c.kind == K::Clear     ? control<platform::CheckBox>(ctl(), "Check1")->button()
                        : c.kind == K::LateNight ? control<platform::CheckBox>(ctl(), "Check2")->button()
                                                 : control<platform::CommandButton>(ctl(), "Command1_0");
                    // click() goes through the button's own signal, as the mouse would, so the
                    // action is reported; calling the handler would skip that.
                    button->click();
                }
                return Seen{inputs,
                            data().CurrentRow,
                            control<platform::CheckBox>(ctl(), "Check1")->value(),
                            control<platform::CheckBox>(ctl(), "Check2")->value(),
                            control<platform::Label>(ctl(), "Label2_0")->text() + "-" +
                                control<platform::Label>(ctl(), "Label2_2")->text(),
                            stopName()};
            };
            // Each Seen holds its own copy of inputs, so the second run can clear the list without
            // losing the first result.
            const Seen clicked = run(false);
            const Seen keyed = run(true);
            // Exactly one action: a key handled by both the window and its focus widget would give
            // two. It is an ASSERT because the next line reads the first element.
            ASSERT_EQ(keyed.inputs.size(), 1u);
            EXPECT_EQ(keyed.inputs[0].kind, c.kind);
            EXPECT_EQ(keyed.inputs, clicked.inputs);
            EXPECT_EQ(keyed.row, clicked.row);
            EXPECT_EQ(keyed.cleared, clicked.cleared);
            EXPECT_EQ(keyed.lateNight, clicked.lateNight);
            EXPECT_EQ(keyed.name, clicked.name);
        }
    }
}

TEST_F(Keys, StepKeysMoveTheRouteLikeTheButtons) {
    resetRoute3();
    // The two windows share one route position: from row 0, Right on the console gives 1 and
    // PageDown on the panel gives 2.
    press(ctl(), Qt::Key_Right);
    press(panel(), Qt::Key_PageDown);
    EXPECT_EQ(data().CurrentRow, 2);
    EXPECT_EQ(stopName(), QStringLiteral("停留所3"));
    press(panel(), Qt::Key_PageUp);
    EXPECT_EQ(stopName(), QStringLiteral("停留所2"));
    // Delete toggles the clear. The name goes blank but the row is kept, so the second press
    // brings back 停留所2, not the first stop.
    press(ctl(), Qt::Key_Delete);
    EXPECT_EQ(control<platform::CheckBox>(ctl(), "Check1")->value(), 1);
    EXPECT_EQ(stopName(), QString());
    press(ctl(), Qt::Key_Delete);
    EXPECT_EQ(control<platform::CheckBox>(ctl(), "Check1")->value(), 0);
    EXPECT_EQ(stopName(), QStringLiteral("停留所2"));
    press(ctl(), Qt::Key_N);
    EXPECT_EQ(control<platform::CheckBox>(ctl(), "Check2")->value(), 1);
}

TEST_F(Keys, AKeyDoesNothingWhileItsButtonIsDisabled) {
    // Before the first reset the step buttons and the clear are disabled.
    for (int key : {Qt::Key_Right, Qt::Key_PageDown, Qt::Key_Left, Qt::Key_PageUp, Qt::Key_Delete}) {
        // Both windows are tried, since the panel has no buttons of its own here and depends on
        // the state of the console's.
        press(ctl(), key);
        press(panel(), key);
    }
    EXPECT_TRUE(inputs.empty());
    EXPECT_EQ(control<platform::CheckBox>(ctl(), "Check1")->value(), 0);
    // An ignored key must be silent too; a click sound would tell the operator that it had worked.
    EXPECT_TRUE(services->media.commands.empty());

    // While cleared: stepping, the reset, the late-night fare and the keypad are locked.
    resetRoute3();
    press(ctl(), Qt::Key_Delete);
    ASSERT_EQ(control<platform::CheckBox>(ctl(), "Check1")->value(), 1);
    // With the lists in front, 1, slash and asterisk would miss the keypad anyway, and the
    // unchanged read-outs would prove nothing about the lock.
    ctl().Frame1_DblClick(0); // the keypad to the front
    const QString readout = control<platform::Label>(ctl(), "Label2_0")->text() + "-" +
                            control<platform::Label>(ctl(), "Label2_2")->text();
    // The Delete above was a valid action, so it is dropped before the locked keys are tried.
    inputs.clear();
    services->media.commands.clear();
    for (int key :
         {Qt::Key_Right, Qt::Key_Left, Qt::Key_Return, Qt::Key_N, Qt::Key_1, Qt::Key_Slash, Qt::Key_Asterisk})
        press(ctl(), key);
    EXPECT_TRUE(inputs.empty());
    // Still the first row: if only one of Right and Left were locked, or neither, other checks
    // would be needed to tell, so the empty inputs above carry the main proof.
    EXPECT_EQ(data().CurrentRow, 0);
    EXPECT_EQ(control<platform::CheckBox>(ctl(), "Check2")->value(), 0);
    EXPECT_TRUE(services->media.commands.empty());
    EXPECT_EQ(control<platform::Label>(ctl(), "Label2_0")->text() + "-" +
                  control<platform::Label>(ctl(), "Label2_2")->text(),
              readout);
    // The clear itself stays usable, so the panel can be shown again.
    press(ctl(), Qt::Key_Delete);
    EXPECT_EQ(control<platform::CheckBox>(ctl(), "Check1")->value(), 0);
}

TEST_F(Keys, KeypadKeysTypeOnTheKeypadOnlyWhileItIsInFront) {
    // The list frame is in front: a typed digit belongs to the focused list.
    control<windows::DigitList>(ctl(), "List2_4")->setFocus();
    press(ctl(), Qt::Key_7);
    EXPECT_EQ(control<platform::Label>(ctl(), "Label2_2")->text(), QString());
    EXPECT_EQ(control<windows::DigitList>(ctl(), "List2_4")->text(), QStringLiteral("7"));

    ctl().Frame1_DblClick(0);
    ASSERT_EQ(ctl().frontEntryFrame(), 1);
    inputs.clear();
    // Slash stands for key 10 and chooses the route, asterisk for key 11 and chooses the section.
    // The presses alternate between windows to show that both feed the same keypad, and the last
    // digit comes from the number pad.
    press(ctl(), Qt::Key_Slash);
    press(ctl(), Qt::Key_3);
    press(panel(), Qt::Key_Asterisk);
    press(panel(), Qt::Key_1, Qt::KeypadModifier);
    EXPECT_EQ(control<platform::Label>(ctl(), "Label2_0")->text(), QStringLiteral("3"));
    EXPECT_EQ(control<platform::Label>(ctl(), "Label2_2")->text(), QStringLiteral("1"));
    ASSERT_EQ(inputs.size(), 4u);
    EXPECT_EQ(inputs[0], model::TripAction::key(10));
    EXPECT_EQ(inputs[3], model::TripAction::key(1));
    // With the keypad in front, Enter resets from its read-outs: route 3, section 1.
    press(ctl(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(stopName(), QStringLiteral("停留所1"));
    EXPECT_EQ(data().RouteNumber, QStringLiteral("3"));

    // Back to the lists: the keypad's keys are off again.
    ctl().Frame1_DblClick(1);
    control<windows::DigitList>(ctl(), "List3_2")->setFocus();
    press(ctl(), Qt::Key_5);
    // The keypad keeps its old 1 while the focused section list takes the 5.
    EXPECT_EQ(control<platform::Label>(ctl(), "Label2_2")->text(), QStringLiteral("1"));
    EXPECT_EQ(control<windows::DigitList>(ctl(), "List3_2")->text(), QStringLiteral("5"));
}

// Both reset buttons name the same key, because Enter resets from whichever frame is in front.
// Only the quoted part has to be present, so a tooltip may say more around it.
TEST_F(Keys, TheConsoleTooltipsNameTheKeys) {
    struct Case {
        QWidget* widget;
        const char* has;
    } cases[] = {
        {control<platform::CommandButton>(ctl(), "Command2_1"), "データ送り（キー：→ / PageDown）"},
        {control<platform::CommandButton>(ctl(), "Command2_0"), "データ戻し（キー：← / PageUp）"},
        {control<platform::CheckBox>(ctl(), "Check1"), "表示消去（キー：Delete）"},
        {control<platform::CommandButton>(ctl(), "Command1_0"), "リセット（キー：Enter）"},
        {control<platform::CommandButton>(ctl(), "Command1_1"), "リセット（キー：Enter）"},
        {control<platform::CheckBox>(ctl(), "Check2"), "深夜料金（キー：N）"},
        {control<platform::CommandButton>(ctl(), "CommandButton1_4"), "4（キー：4）"},
        {control<platform::CommandButton>(ctl(), "CommandButton1_10"), "系統（キー：/）"},
        {control<platform::CommandButton>(ctl(), "CommandButton1_11"), "区間（キー：*）"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(c.widget->toolTip().contains(QString::fromUtf8(c.has)))
            << c.widget->toolTip().toStdString();
}

} // namespace
