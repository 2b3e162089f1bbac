// Every control of the three windows carries its design name as object name
// and its caption or purpose as accessible name, so tests, tools and screen
// readers find it; the digit lists tell their digit as an accessible value.
#include "ProgramFixture.h"
#include "elements/ChimeiCtl_DX.h"
#include "windows/DigitList.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QSet>

using namespace testing_support;

// Holds the list of control types to which the naming rule applies.
class ControlNames : public ProgramTest {
  protected:
    // The controls of a window: everything of the control layer and the elements.
    static std::vector<QWidget*> controlsOf(QWidget& window) {
        std::vector<QWidget*> found;
        // findChildren walks the whole tree, so controls inside frames are reached too, and with
        // them the inner widgets that controls are built from, such as the QScrollBar in an
        // HScrollBar. The casts below leave out what is not a listed type.
        for (QWidget* w : window.findChildren<QWidget*>()) {
            // qobject_cast also matches subclasses, so a listed base class covers what derives
            // from it. A new kind of control that derives from none of these must be added here,
            // or the naming test passes over it silently.
            const bool control =
                qobject_cast<platform::ButtonControl*>(w) || qobject_cast<platform::CommandButton*>(w) ||
                qobject_cast<platform::Label*>(w) || qobject_cast<platform::Frame*>(w) ||
                qobject_cast<platform::TextBox*>(w) || qobject_cast<platform::DropDownList*>(w) ||
                qobject_cast<platform::ListBox*>(w) || qobject_cast<platform::HScrollBar*>(w) ||
                qobject_cast<platform::PictureBox*>(w) || qobject_cast<platform::NoteBox*>(w) ||
                qobject_cast<windows::DigitList*>(w) || qobject_cast<elements::M_Degit*>(w) ||
                qobject_cast<elements::ChimeiCtl_DX*>(w);
            if (control) found.push_back(w);
        }
        return found;
    }
};

TEST_F(ControlNames, EveryControlOfEachWindowHasAnUnsharedNameAndAnAccessibleName) {
    // The casts give the braced list a single element type, without which it could not be deduced.
    for (QWidget* window :
         {static_cast<QWidget*>(&panel()), static_cast<QWidget*>(&ctl()), static_cast<QWidget*>(&opt())}) {
        SCOPED_TRACE(window->objectName().toStdString());
        const std::vector<QWidget*> controls = controlsOf(*window);
        // If the casts matched nothing, the loop below would check nothing and still pass; this
        // lower bound prevents that.
        EXPECT_GT(controls.size(), 10u);
        // Started afresh for each window, because a name has to be unique only within its own
        // window: Command4 exists in both the console and the options dialog.
        QSet<QString> names;
        for (QWidget* w : controls) {
            EXPECT_FALSE(w->objectName().isEmpty()) << w->metaObject()->className();
            EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
            EXPECT_FALSE(names.contains(w->objectName())) << w->objectName().toStdString();
            names.insert(w->objectName());
        }
    }
}

TEST_F(ControlNames, ControlsAreFoundByTheirDesignNames) {
    struct Case {
        QWidget* window;
        const char* name;
        const char* kind;
        QWidget* control; // the member the window's other code uses; null where only the window has it
        // Null where the accessible name is not compared, as for Text2_0.
        const char* accessible;
    };
    // A control kept in an array has its index as the suffix of its name, so Command2[1] is looked
    // up as "Command2_1".
    const Case cases[] = {
        {&ctl(), "Command2_1", "platform::CommandButton", ctl().Command2[1], "データ送り"},
        {&ctl(), "Command2_0", "platform::CommandButton", ctl().Command2[0], "データ戻し"},
        {&ctl(), "Command1_0", "platform::CommandButton", ctl().Command1[0], "リセット"},
        {&ctl(), "CommandButton1_10", "platform::CommandButton", ctl().CommandButton1[10], "系統"},
        {&ctl(), "Check1", "platform::CheckBox", ctl().Check1, "表示消去"},
        {&ctl(), "Command4", "platform::CommandButton", nullptr, "設定..."},
        {&ctl(), "List2_0", "windows::DigitList", ctl().List2[0], "系統番号の1桁目"},
        {&opt(), "Command4", "platform::CommandButton", nullptr, "OK"},
        {&opt(), "Text2_0", "platform::TextBox", nullptr, nullptr},
        {&opt(), "Option3_1", "platform::OptionButton", nullptr, "個別に設定する"},
        {&panel(), "Degit_30", "elements::M_Degit", panel().Degit[30], "運賃セル 30"},
        {&panel(), "ChimeiCtl", "elements::ChimeiCtl_DX", panel().ChimeiCtl, "停留所名"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // findChild searches nested children as well and returns a single match, so the lookup is
        // unambiguous only as long as names are not shared within the window.
        QWidget* found = c.window->findChild<QWidget*>(QString::fromUtf8(c.name));
        ASSERT_NE(found, nullptr);
        // className gives the exact class with its namespace, which is stricter than a
        // qobject_cast: a control that merely derives from the expected kind fails here.
        EXPECT_STREQ(found->metaObject()->className(), c.kind);
        if (c.control) {
            EXPECT_EQ(found, c.control);
        }
        if (c.accessible) {
            EXPECT_EQ(found->accessibleName(), QString::fromUtf8(c.accessible));
        }
    }
    // Pressed by name, a button does what its click does.
    ASSERT_NE(ctl().findChild<QAbstractButton*>(QStringLiteral("Check2_button")), nullptr);
    // The part of Check2 that takes the click is a child button, named after the control with
    // "_button" added. Clicking it has to reach the value of the control itself.
    ctl().findChild<QAbstractButton*>(QStringLiteral("Check2_button"))->click();
    EXPECT_EQ(ctl().Check2->value(), 1);
}

TEST_F(ControlNames, DigitListsTellTheirDigitAsAnAccessibleValue) {
    windows::DigitList* list = ctl().findChild<windows::DigitList*>(QStringLiteral("List3_2"));
    ASSERT_NE(list, nullptr);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(list);
    ASSERT_NE(a, nullptr);
    QAccessibleValueInterface* v = a->valueInterface();
    ASSERT_NE(v, nullptr);
    // The suffix counts from 0 and the spoken position from 1, so List3_2 is read out as the third
    // digit.
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("区間の3桁目"));
    list->setListIndex(7);
    EXPECT_EQ(v->currentValue().toInt(), 7);
    EXPECT_EQ(a->text(QAccessible::Value), QStringLiteral("7"));
    // The other direction: a value set through the accessibility interface has to move the list's
    // own selection.
    v->setCurrentValue(3);
    EXPECT_EQ(list->listIndex(), 3);
    // With nothing selected the value must be an invalid QVariant, because 0 would be read out as
    // the digit 0.
    list->setListIndex(-1);
    EXPECT_FALSE(v->currentValue().isValid());
}
