#include "platform/Controls.h"
#include "platform/RuntimeError.h"

#include <QCheckBox>
#include <QScrollBar>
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
    QScrollBar* inner = bar.findChild<QScrollBar*>();
    ASSERT_NE(inner, nullptr);
    QSignalSpy spy(&bar, &HScrollBar::Change);
    EXPECT_EQ(bar.value(), 1);
    EXPECT_EQ(inner->value(), inner->maximum()); // 1 sits at the right end
    bar.setValue(1);
    EXPECT_EQ(spy.count(), 0);
    bar.setValue(2000);
    EXPECT_EQ(inner->value(), 0);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_THROW(bar.setValue(0), RuntimeError);
}

TEST(Controls, ScrollBarKeepsItsValuesWhicheverWayItIsReached) {
    HScrollBar bar(2000, 1, 1);
    QSignalSpy spy(&bar, &HScrollBar::Change);
    // Through a plain widget pointer there is no slider value to read or set.
    QWidget* w = &bar;
    EXPECT_EQ(qobject_cast<QAbstractSlider*>(w), nullptr);
    // The user's step to the left (the large end) moves away from the minimum.
    QScrollBar* inner = bar.findChild<QScrollBar*>();
    inner->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(bar.value(), 2);
    EXPECT_EQ(spy.count(), 1);
    inner->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(bar.value(), 2000);
    EXPECT_EQ(spy.count(), 2);
    for (int bad : {0, 2001, 5000, -1}) {
        try {
            bar.setValue(bad);
            ADD_FAILURE() << bad;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), 380) << bad;
        }
    }
    EXPECT_EQ(bar.value(), 2000);
    // A bar whose minimum sits at the left counts the plain way.
    HScrollBar plain(0, 3000, 0);
    plain.findChild<QScrollBar*>()->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(plain.value(), 3000);
}

TEST(Controls, GrayedCheckBoxLeavesGrayOnAnyClickAndShowsItsValue) {
    for (CheckBox::Look look : {CheckBox::Look::Box, CheckBox::Look::ToggleButton}) {
        CheckBox box(QStringLiteral("x"), look);
        QSignalSpy spy(&box, &CheckBox::Click);
        auto shown = [&box] {
            if (auto* c = qobject_cast<QCheckBox*>(box.button()))
                return c->checkState() == Qt::Checked ? 1 : c->checkState() == Qt::PartiallyChecked ? 2 : 0;
            return box.button()->isChecked() ? 1 : 0;
        };
        box.setValue(2);
        EXPECT_EQ(spy.count(), 1);
        if (look == CheckBox::Look::Box) {
            EXPECT_EQ(shown(), 2);
        }
        // Four clicks: checked, unchecked, checked, unchecked; never grayed again.
        const int expected[] = {1, 0, 1, 0};
        for (int i = 0; i < 4; ++i) {
            box.button()->click();
            EXPECT_EQ(box.value(), expected[i]) << i;
            EXPECT_EQ(shown(), expected[i]) << i;
            EXPECT_EQ(spy.count(), 2 + i) << i;
        }
        box.setValue(2);
        box.setValue(0); // a set leaves gray too
        EXPECT_EQ(shown(), 0);
        box.setValue(2);
        box.setValue(1);
        EXPECT_EQ(shown(), 1);
        EXPECT_EQ(spy.count(), 9);
    }
}
