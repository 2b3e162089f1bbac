#include "platform/Controls.h"
#include "platform/core/RuntimeError.h"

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

namespace {
// What a button shows: how many of its pixels are its caption in black, how
// many a greyed caption, and how many are its face colour's hue (yellow here).
struct ButtonLook {
    int black = 0, grey = 0, yellow = 0;
};
ButtonLook lookOf(QWidget& w) {
    const QImage img = w.grab().toImage();
    ButtonLook l;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.red() < 60 && c.green() < 60 && c.blue() < 60) ++l.black;
            // A grey caption, over the face its edges blend into.
            if (std::abs(c.red() - c.green()) < 12 && c.red() >= 90 && c.red() <= 180) ++l.grey;
            if (c.red() > 200 && c.green() > 200 && c.blue() < 90) ++l.yellow;
        }
    return l;
}
} // namespace

TEST(Controls, ADisabledButtonKeepsItsFaceAndGreysItsCaption) {
    // The yellow step buttons: black caption on a yellow face.
    CommandButton b(QStringLiteral("データ\n送り"));
    b.setFaceColor(0x0000FFFF);
    setForeColor(&b, 0x000000);
    b.resize(46, 50);
    const ButtonLook enabled = lookOf(b);
    EXPECT_GT(enabled.black, 20);
    EXPECT_GT(enabled.yellow, 500);
    b.setEnabled(false);
    const ButtonLook disabled = lookOf(b);
    EXPECT_EQ(disabled.black, 0) << "a disabled caption must not read as usable";
    EXPECT_GT(disabled.grey, 20);
    EXPECT_GT(disabled.yellow, 500) << "the face keeps its colour";
    // The same for a toggle button and a key whose colour came first.
    CheckBox t(QStringLiteral("表示消去"), CheckBox::Look::ToggleButton);
    setForeColor(t.button(), 0x000000);
    t.resize(85, 25);
    t.setEnabled(false);
    EXPECT_EQ(lookOf(t).black, 0);
    EXPECT_GT(lookOf(t).grey, 20);
}

// A text box keeps its text before its editor is made, hands it over when it
// is first shown, and from then on the editor is the text; typing reaches it
// through the box's place in the tab order.
TEST(Controls, TextBoxesKeepTheirTextAcrossTheirFirstShow) {
    QWidget window;
    window.resize(300, 120);
    auto* before = new QPushButton(QStringLiteral("a"), &window);
    auto* box = new TextBox(&window);
    auto* after = new QPushButton(QStringLiteral("b"), &window);
    auto* note = new NoteBox(&window);
    box->setGeometry(10, 40, 200, 20);
    note->setGeometry(10, 70, 200, 40);
    box->setText(QStringLiteral("C:\\運賃\\"));
    note->setPlainText(QStringLiteral("一行目\n二行目"));
    EXPECT_FALSE(box->hasEditor());
    EXPECT_EQ(box->text(), QStringLiteral("C:\\運賃\\"));
    EXPECT_EQ(note->toPlainText(), QStringLiteral("一行目\n二行目"));

    window.show();
    ASSERT_TRUE(box->hasEditor());
    EXPECT_TRUE(box->editor()->isVisible());
    EXPECT_EQ(box->editor()->text(), QStringLiteral("C:\\運賃\\"));
    EXPECT_EQ(box->editor()->geometry(), QRect(0, 0, 200, 20));
    EXPECT_TRUE(note->editor()->isReadOnly());
    EXPECT_EQ(note->editor()->toPlainText(), QStringLiteral("一行目\n二行目"));

    box->editor()->setText(QStringLiteral("D:\\"));
    EXPECT_EQ(box->text(), QStringLiteral("D:\\"));
    box->clear();
    EXPECT_EQ(box->editor()->text(), QString());

    // Tab from the button before the box lands in its editor, and on to the next.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_TRUE(box->editor()->hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
    EXPECT_EQ(box->text(), QStringLiteral("x"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus());
}

// A list keeps its entries and selection before its view is made and hands
// them over at the first show; a choice in the view is the list's choice.
TEST(Controls, ListBoxesKeepTheirEntriesAcrossTheirFirstShow) {
    QWidget window;
    auto* list = new ListBox(&window);
    list->setGeometry(0, 0, 120, 80);
    QSignalSpy clicks(list, &ListBox::Click);
    list->addItems({QStringLiteral("日付の印字 可"), QStringLiteral("時刻の印字 不可")});
    list->setListIndex(1);
    window.show();
    QListWidget* view = list->view();
    ASSERT_EQ(view->count(), 2);
    EXPECT_EQ(view->item(1)->text(), QStringLiteral("時刻の印字 不可"));
    EXPECT_EQ(view->currentRow(), 1);
    EXPECT_EQ(clicks.count(), 1);

    view->setCurrentRow(0);
    EXPECT_EQ(list->listIndex(), 0);
    EXPECT_EQ(list->text(), QStringLiteral("日付の印字 可"));
    EXPECT_EQ(clicks.count(), 2);
    list->addItem(QStringLiteral("停名の印字 可"));
    EXPECT_EQ(view->count(), 3);
    list->clear();
    EXPECT_EQ(view->count(), 0);
    EXPECT_EQ(list->listIndex(), -1);
    EXPECT_EQ(clicks.count(), 3);
}
