/*
 * Checks the dialog calls from two sides. Against queued fake answers, the calling functions must
 * write to the caller's variables only when the answer says confirmed. Against the real Qt
 * dialogs, a timer set beforehand works the window while the call is waiting in it, and the test
 * then looks at what was handed back. The filter conversion and the system name need no window and
 * are called directly.
 */
#include "platform/ResLib.h"
#include "Fakes.h"
#include "platform/QtDialogs.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QColorDialog>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace platform;

TEST(ResLib, DigitFormatKeepsTheValuesUnlessConfirmed) {
    testing_support::TestServices s;
    int16_t z = 1, sh = 2, f = 3;
    // The first number of an answer is the call's result. With 0 the 3 that follows must not reach
    // z; with 1, further down, it does.
    s.dialogs.digitAnswers.push_back({0, 3, 0, 0});
    EXPECT_EQ(Call_dlg100(nullptr, 4, z, sh, f), 0);
    EXPECT_EQ(z, 1);
    EXPECT_EQ(sh, 2);
    EXPECT_EQ(f, 3);
    s.dialogs.digitAnswers.push_back({1, 3, 0, 4});
    EXPECT_EQ(Call_dlg100(nullptr, 4, z, sh, f), 1);
    EXPECT_EQ(z, 3);
    EXPECT_EQ(f, 4);
}

TEST(ResLib, ColourPickerChangesTheColourOnlyWhenConfirmed) {
    testing_support::TestServices s;
    uint32_t colour = 0x123456, custom[17] = {};
    s.dialogs.colourAnswers.push_back({0, 0xFFFFFF});
    EXPECT_EQ(Zk3ChooseColor(nullptr, colour, custom), 0);
    EXPECT_EQ(colour, 0x123456u);
    s.dialogs.colourAnswers.push_back({1, 0x00FF00});
    EXPECT_NE(Zk3ChooseColor(nullptr, colour, custom), 0);
    EXPECT_EQ(colour, 0x00FF00u);
}

TEST(ResLib, FileDialogFilterListBecomesQtFilters) {
    // The list is made of name and pattern pairs, each part ended by a null character, with one
    // more null to close the list. Semicolons between patterns become spaces, and a name without
    // its pattern gets it added in brackets, so すべて becomes すべて (*.*).
    const QString filter = QStringLiteral("画像ファイル (*.bmp;*.gif;*.jpg)") + QChar(0) +
                           QStringLiteral("*.bmp;*.gif;*.jpg") + QChar(0) + QStringLiteral("すべて") +
                           QChar(0) + QStringLiteral("*.*") + QChar(0) + QChar(0);
    EXPECT_EQ(QtResourceDialogs::qtFilter(filter),
              QStringLiteral("画像ファイル (*.bmp *.gif *.jpg);;すべて (*.*)"));
    // A name that shows its pattern shows it once.
    EXPECT_EQ(QtResourceDialogs::qtFilter(QStringLiteral("ビットマップ(*.bmp)") + QChar(0) +
                                          QStringLiteral("*.bmp") + QChar(0) + QChar(0)),
              QStringLiteral("ビットマップ(*.bmp)"));
}

// Works the real dialog: fn runs once it is the modal window.
template <typename Dialog, typename Fn> void whenShown(Fn fn) {
    // Has to be called before the dialog is opened, which then blocks. fn is captured by value
    // because whenShown has returned by the time the timer fires.
    QTimer::singleShot(0, [fn] {
        auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        fn(*d);
    });
}

TEST(ResLib, TheColourPickerKeepsTheSeventeenthCustomColourAsRead) {
    QtResourceDialogs dialogs;
    uint32_t custom[17];
    // Each entry gets a value of its own, so a shifted or overwritten one shows: the first is
    // 0x010101 and the seventeenth, 17 being 0x11, is 0x111111. Qt's colour dialog has room for
    // only 16 custom colours, so the last must pass round it.
    for (uint32_t i = 0; i < 17; ++i)
        custom[i] = 0x00010101 * (i + 1);
    uint32_t colour = 0x00000080;
    whenShown<QColorDialog>([](QColorDialog& d) {
        d.setCurrentColor(QColor(0, 0, 255));
        d.accept();
    });
    ASSERT_EQ(dialogs.colourPicker(nullptr, colour, custom), 1);
    EXPECT_EQ(colour, 0x00FF0000u); // blue, as 0x00BBGGRR
    EXPECT_EQ(custom[16], 0x00111111u);
    EXPECT_EQ(custom[0], 0x00010101u);
}

TEST(ResLib, TheDatePickerNamesMonthsAndWeekdaysInJapanese) {
    QtResourceDialogs dialogs;
    DateRecord date;
    date.year = 2024, date.month = 3, date.day = 5;
    QString month, weekday;
    whenShown<QDialog>([&](QDialog& d) {
        auto* cal = d.findChild<QCalendarWidget*>();
        ASSERT_NE(cal, nullptr);
        // The locale's month name is only the starting value; the text of a header button holding
        // 月 replaces it below.
        month = cal->locale().monthName(3);
        // Qt counts weekdays from Monday as 1, so 2 is Tuesday, 火.
        weekday = cal->locale().dayName(2, QLocale::ShortFormat);
        // The month shown in the calendar's own header.
        for (auto* b : cal->findChildren<QToolButton*>())
            if (b->text().contains(QStringLiteral("月"))) month = b->text();
        d.accept();
    });
    ASSERT_EQ(dialogs.datePicker(nullptr, date), 1);
    EXPECT_EQ(month, QStringLiteral("3月"));
    EXPECT_EQ(weekday, QStringLiteral("火"));
    EXPECT_EQ(date.day, 5);
}

TEST(ResLib, OsNameIsTheRunningSystems) {
    EXPECT_FALSE(GetOsInfo().isEmpty());
    EXPECT_NE(GetOsInfo(), QStringLiteral("Windows Vista"));
}
