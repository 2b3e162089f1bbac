#include "platform/Controls.h"
#include "platform/RuntimeError.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace platform;

TEST(Controls, CheckBoxRaisesClickOnlyOnChange) {
    CheckBox box(QStringLiteral("x"), CheckBox::Look::ToggleButton);
    QSignalSpy spy(&box, &CheckBox::Click);
    box.setValue(0);
    EXPECT_EQ(spy.count(), 0);
    box.setValue(1);
    box.setValue(1);
    EXPECT_EQ(spy.count(), 1);
    box.button()->click(); // the user releases it
    EXPECT_EQ(box.value(), 0);
    EXPECT_EQ(spy.count(), 2);
    EXPECT_THROW(box.setValue(3), RuntimeError);
}

TEST(Controls, OptionButtonsDeselectTheirGroupOnly) {
    QWidget groupA, groupB;
    OptionButton a1(QStringLiteral("a1"), OptionButton::Look::Round, &groupA);
    OptionButton a2(QStringLiteral("a2"), OptionButton::Look::Round, &groupA);
    OptionButton b1(QStringLiteral("b1"), OptionButton::Look::ToggleButton, &groupB);
    a1.setValue(true);
    b1.setValue(true);
    a2.setValue(true);
    EXPECT_FALSE(a1.value());
    EXPECT_TRUE(a2.value());
    EXPECT_TRUE(b1.value());
    EXPECT_EQ(a2.storedValue(), -1);
    EXPECT_EQ(a1.storedValue(), 0);
    a2.button()->click(); // clicking the selected one keeps it selected
    EXPECT_TRUE(a2.value());
}

TEST(Controls, ListIndexOutsideRangeIsInvalidPropertyValue) {
    ListBox list;
    list.addItems({"0", "1", "2"});
    QSignalSpy spy(&list, &ListBox::Click);
    EXPECT_EQ(list.listIndex(), -1);
    list.setListIndex(2);
    EXPECT_EQ(list.text(), "2");
    EXPECT_EQ(spy.count(), 1);
    try {
        list.setListIndex(3);
        FAIL();
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 380);
    }
    list.setListIndex(-1);
    EXPECT_EQ(list.text(), "");
    DropDownList combo;
    combo.addItems({"a"});
    EXPECT_THROW(combo.setListIndex(-2), RuntimeError);
}

TEST(Controls, ScrollBarWithMinimumAtRightRaisesChangeOnlyOnChange) {
    HScrollBar bar(2000, 1, 1);
    QSignalSpy spy(&bar, &HScrollBar::Change);
    EXPECT_EQ(bar.value(), 1);
    EXPECT_EQ(bar.QScrollBar::value(), bar.maximum()); // 1 sits at the right end
    bar.setValue(1);
    EXPECT_EQ(spy.count(), 0);
    bar.setValue(2000);
    EXPECT_EQ(bar.QScrollBar::value(), 0);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_THROW(bar.setValue(0), RuntimeError);
}
