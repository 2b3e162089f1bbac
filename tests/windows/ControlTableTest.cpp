// A window's controls are made from a table: each row becomes its control, in
// its parent, at its place, named, with its looks, and kept in its member; a
// table that names a parent not yet made, or a member of another kind, fails
// at once rather than leaving a control unplaced or a member empty.
#include "windows/ControlTable.h"
#include "platform/Colors.h"

#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

using namespace windows;
using K = ControlKind;

TEST(ControlTable, EachRowBecomesItsControlInItsParentAtItsPlace) {
    QWidget window;
    platform::Frame* frame = nullptr;
    platform::CommandButton* button = nullptr;
    platform::Label* label = nullptr;
    platform::OptionButton* first = nullptr;
    platform::OptionButton* second = nullptr;
    platform::DropDownList* list = nullptr;
    const ControlRow rows[] = {
        row("grp", K::Frame, "枠", {10, 20, 200, 100}).into(frame).back(0x00000000).fore(0x0000FFFF),
        row("cmd_1", K::Button, "データ\n送り", {5, 15, 40, 30}).in("grp").into(button).face(0x0000C000),
        row("lbl", K::Label, "1", {70, 9, 38, 16})
            .in("grp")
            .into(label)
            .with(Border)
            .aligned(Align::Right)
            .says("値"),
        row("opt_0", K::ToggleOption, "OFF", {5, 50, 34, 22}).in("grp").into(first).with(Selected),
        row("opt_1", K::ToggleOption, "ON1", {41, 50, 34, 22}).in("grp").into(second).with(Disabled),
        row("list", K::DropDown, "一\n二\n三", {0, 130, 100, 20}).into(list),
    };
    buildControls(&window, rows);

    ASSERT_TRUE(frame && button && label && first && second && list);
    EXPECT_EQ(frame->parentWidget(), &window);
    EXPECT_EQ(button->parentWidget(), frame);
    EXPECT_EQ(button->geometry(), QRect(5, 15, 40, 30));
    EXPECT_EQ(button->faceColor(), 0x0000C000u);
    EXPECT_EQ(frame->caption(), QStringLiteral("枠"));
    EXPECT_EQ(frame->palette().color(QPalette::Window), platform::toQColor(0x00000000));

    // Named by the row: the design name, and the caption without its line
    // breaks or, where the row says one, its purpose.
    EXPECT_EQ(window.findChild<platform::CommandButton*>(QStringLiteral("cmd_1")), button);
    EXPECT_EQ(button->accessibleName(), QStringLiteral("データ送り"));
    EXPECT_EQ(label->accessibleName(), QStringLiteral("値"));
    EXPECT_EQ(label->frameShape(), QFrame::Box);
    EXPECT_EQ(label->alignment(), Qt::AlignRight | Qt::AlignVCenter);

    EXPECT_TRUE(first->value());
    EXPECT_FALSE(second->value());
    EXPECT_FALSE(second->isEnabled());
    // A list's entries are its caption's lines, none of them selected.
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(list->listIndex(), -1);
    EXPECT_EQ(list->itemText(2), QStringLiteral("三"));
}

TEST(ControlTable, APlaceWithoutASizeKeepsTheControlsOwnSizeAndAParentMayComeFromAnEarlierTable) {
    QWidget window;
    platform::Frame* frame = nullptr;
    buildControls(&window, std::vector<ControlRow>{row("page", K::Frame, "", {0, 0, 300, 200}).into(frame)});
    platform::Label* label = nullptr;
    buildControls(&window,
                  std::vector<ControlRow>{row("note", K::Label, "x", {12, 34}).in("page").into(label)});
    ASSERT_TRUE(label);
    EXPECT_EQ(label->parentWidget(), frame);
    EXPECT_EQ(label->pos(), QPoint(12, 34));
}

TEST(ControlTable, ATableWithAParentNotYetMadeOrAMemberOfAnotherKindFails) {
    QWidget window;
    EXPECT_THROW(
        buildControls(&window, std::vector<ControlRow>{row("a", K::Label, "", {0, 0, 1, 1}).in("b")}),
        std::logic_error);
    platform::CommandButton* notALabel = nullptr;
    EXPECT_THROW(
        buildControls(&window, std::vector<ControlRow>{row("c", K::Label, "", {0, 0, 1, 1}).into(notALabel)}),
        std::logic_error);
    EXPECT_EQ(notALabel, nullptr);
}

TEST(ControlTable, CaptionsFittedToTheirWidthWaitForTheWindowToMeasureThem) {
    QWidget window;
    platform::OptionButton* option = nullptr;
    platform::OptionButton* page = nullptr;
    std::vector<std::function<void()>> later;
    const ControlRow rows[] = {
        row("o", K::OptionButton, "とても長い説明の文をこの幅に収まるように折り返して表示する",
            {0, 0, 120, 40})
            .into(option)
            .with(Wrap),
        row("p", K::PageButton, "運賃データと　放送用データ", {0, 50, 83, 56}).into(page),
    };
    buildControls(&window, rows, [&later](std::function<void()> work) { later.push_back(std::move(work)); });
    ASSERT_TRUE(option && page);
    // Until then the caption is whole, and a page button's is broken only at its marks.
    EXPECT_FALSE(option->button()->text().contains(QLatin1Char('\n')));
    EXPECT_EQ(page->button()->text(), QStringLiteral("運賃データと\n放送用データ"));
    ASSERT_EQ(later.size(), 2u);
    for (auto& work : later)
        work();
    EXPECT_TRUE(option->button()->text().contains(QLatin1Char('\n')));
}
