// What a desktop user meets: Enter and Space work the focused control, colour
// buttons show their colour, the preview keeps its own menu and shows a large
// ticket whole, a refused plugin says why, and a minimised modal dialog comes
// back when a window it blocks is activated.
#include "NamedControls.h"
#include "ProgramFixture.h"
#include "platform/Fonts.h"
#include "preview/PluginHost.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>

using namespace testing_support;

namespace {

// Adds two helpers: one makes ticket plugins in sizes the sample does not have, the other sends a
// key through real window focus.
class DesktopPolish : public ProgramTest {
  protected:
    static QString plugin(const char* name) {
        return QStringLiteral(FIXTURES_DIR "/../../samples/plugins/") + name;
    }
    // The sample plugin with another ticket size (its items all still fit).
    QString resizedPlugin(int width, int height) {
        QFile in(plugin("full.4SP"));
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        QByteArray text = in.readAll();
        // The replacement needs these two lines byte for byte, line ends included. If the sample's
        // text changes, nothing is replaced and the copy keeps the sample's size without any error
        // here.
        text.replace("width = 220\nheight = 93\n",
                     QStringLiteral("width = %1\nheight = %2\n").arg(width).arg(height).toUtf8());
        // The name depends on the size alone, so 440 and 186 give big440x186.4SP, and a second
        // call with the same size writes to the same path again. The test that mends a broken
        // plugin relies on this.
        const QString name = QStringLiteral("big%1x%2.4SP").arg(width).arg(height);
        writeFile(name, text);
        return fareDir + QStringLiteral("/") + name;
    }
    // A widget has focus only while its window is active, hence the order: activate, wait, focus,
    // press. A failed ASSERT in here leaves this helper but not the calling test, which runs on
    // without the key having been sent.
    void press(QWidget& window, QWidget* focus, Qt::Key key) {
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        focus->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(focus->hasFocus());
        QTest::keyClick(focus, key);
    }
};

TEST_F(DesktopPolish, EnterPressesTheFocusedButtonAndResetsOnlyFromTheEntryFrame) {
    writeRoute("3", makeRoute(6));
    ctl().show();
    keypadReset("3", "1");
    ASSERT_EQ(data().CurrentRow, 0);
    services->media.commands.clear();
    int settingsOpened = 0;
    // The options dialog would run modally; the fake desktop returns at once.
    QObject::connect(control<platform::CommandButton>(ctl(), "Command4"), &QPushButton::clicked,
                     [&] { ++settingsOpened; });

    // On 設定...: Enter opens the settings and does not reset the route.
    ctl().Command2_Click(1);
    // The route must stand away from row 0 here. A reset would go back to row 0, so a row that
    // stays at 1 shows that the key did not cause one.
    ASSERT_EQ(data().CurrentRow, 1);
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        SCOPED_TRACE(key == Qt::Key_Return ? "Enter" : "Space");
        // The counter runs on over both keys, so each pass compares with its own starting value.
        const int before = settingsOpened;
        press(ctl(), control<platform::CommandButton>(ctl(), "Command4"), key);
        EXPECT_EQ(settingsOpened, before + 1);
        EXPECT_EQ(data().CurrentRow, 1); // no reset went back to the first stop
    }
    // On データ送り: Enter steps forward, as a click would.
    press(ctl(), control<platform::CommandButton>(ctl(), "Command2_1"), Qt::Key_Return);
    // One step on from row 1. A reset would have given 0, and a key handled twice would have given
    // 3.
    EXPECT_EQ(data().CurrentRow, 2);
    // On a scroll bar: Enter does nothing at all.
    press(ctl(), control<platform::HScrollBar>(ctl(), "HScroll1_0")->findChild<QScrollBar*>(),
          Qt::Key_Return);
    EXPECT_EQ(data().CurrentRow, 2);
    // In the entry frame (a key of the keypad): the front frame's リセット,
    // with what the keypad holds.
    ctl().Frame1_DblClick(0); // the keypad to the front
    ASSERT_EQ(ctl().frontEntryFrame(), 1);
    // After button 10 (系統) and button 11 come the same 3 and 1 that keypadReset was given above,
    // so the reset has a known route and stop to go to.
    for (int k : {10, 3, 11, 1})
        ctl().CommandButton1_Click(k);
    // The focus is on a keypad key, yet Enter has to run the reset rather than press that key: the
    // row must fall from 2 to 0.
    press(ctl(), control<platform::CommandButton>(ctl(), "CommandButton1_3"), Qt::Key_Return);
    EXPECT_EQ(data().CurrentRow, 0);
}

TEST_F(DesktopPolish, AColourButtonShowsExactlyItsColourAndLooksDisabledWhenDisabled) {
    opt().show();
    struct Case {
        // The red part is in the lowest byte and the blue part in the third, the reverse of QRgb:
        // 0x000000FF is seen as pure red and 0x00200000 as a dark blue of 0x20.
        uint32_t colour;
        QRgb seen;
    } cases[] = {
        {0x000000FF, qRgb(255, 0, 0)}, {0x00200000, qRgb(0, 0, 0x20)}, {0x00C0FFC0, qRgb(0xC0, 0xFF, 0xC0)}};
    platform::CommandButton* b = control<platform::CommandButton>(opt(), "Command8_0");
    for (const Case& c : cases) {
        b->setFaceColor(c.colour);
        const QImage face = b->grab().toImage();
        // Counts the pixels that match exactly. The bound below leaves out two pixels on each side
        // and lets a tenth of the rest differ for the caption: a 30 by 20 picture needs more than
        // 26 * 16 * 9 / 10 = 374 matches.
        int exact = 0;
        for (int y = 0; y < face.height(); ++y)
            for (int x = 0; x < face.width(); ++x)
                exact += face.pixel(x, y) == c.seen;
        // All but the thin edge is the colour itself.
        EXPECT_GT(exact, (face.width() - 4) * (face.height() - 4) * 9 / 10) << std::hex << c.colour;
    }
    b->setFaceColor(0x000000FF);
    b->setEnabled(false);
    const QImage off = b->grab().toImage();
    // Both colours are compared exactly and the two-pixel edge is skipped. A smooth blend of red
    // and grey would count as neither, so the disabled look has to be made of pure red and pure
    // grey pixels side by side.
    int red = 0, grey = 0;
    for (int y = 2; y < off.height() - 2; ++y)
        for (int x = 2; x < off.width() - 2; ++x) {
            red += off.pixel(x, y) == qRgb(255, 0, 0);
            grey += off.pixel(x, y) == qRgb(192, 192, 192);
        }
    EXPECT_GT(red, 0);        // the colour still shows
    EXPECT_GT(grey, red / 2); // screened with grey: plainly not for use
}

TEST_F(DesktopPolish, KeyboardFocusShowsOnDigitListsPageButtonsAndScrollBars) {
    // Pixels of a colour in a control's picture.
    auto count = [](QWidget* w, auto pick) {
        // grab() has the widget paint itself into a picture, so the count covers what the control
        // draws and nothing that lies over it on the screen.
        const QImage img = w->grab().toImage();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += pick(QColor(img.pixel(x, y)));
        return n;
    };
    ctl().show();
    ctl().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ctl()));
    windows::DigitList* list = control<windows::DigitList>(ctl(), "List2_1");
    auto blue = [](QColor c) { return c == windows::DigitList::FocusColour; };
    // The focus colour must be absent before the focus arrives, or the count after it would prove
    // nothing.
    EXPECT_EQ(count(list, blue), 0);
    list->setFocus(Qt::TabFocusReason);
    EXPECT_GT(count(list, blue), 10);

    // A scroll bar takes the focus and its arrow keys, before the window's.
    QWidget* bar = control<platform::HScrollBar>(ctl(), "HScroll1_1");
    EXPECT_NE(bar->focusPolicy() & Qt::TabFocus, 0);
    bar->setFocus(Qt::TabFocusReason);
    // Focus given to the control lands on a widget inside it. Keys have to be sent to that inner
    // widget, and its picture is the one compared later.
    QWidget* inner = QApplication::focusWidget();
    ASSERT_TRUE(bar->isAncestorOf(inner));
    auto dotted = [](QColor c) { return qGray(c.rgb()) < 40; };
    // Taken while the focus is on the bar. The same count is repeated once the focus has moved to
    // a digit list and must then be lower, since the focus mark is gone.
    const int ringed = count(inner, dotted);
    const int before = control<platform::HScrollBar>(ctl(), "HScroll1_1")->value();
    // The Right key could also step the route, so the row is kept to show that the bar used the
    // key up.
    const int row = data().CurrentRow;
    QTest::keyClick(inner, Qt::Key_Right);
    EXPECT_NE(control<platform::HScrollBar>(ctl(), "HScroll1_1")->value(), before);
    EXPECT_EQ(data().CurrentRow, row); // データ送り's key did not step
    control<windows::DigitList>(ctl(), "List2_1")->setFocus(Qt::TabFocusReason);
    EXPECT_LT(count(inner, dotted), ringed);

    // The options dialog's page buttons.
    opt().show();
    opt().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&opt()));
    QAbstractButton* page = control<platform::OptionButton>(opt(), "Option1_2")->button();
    auto black = [](QColor c) { return qGray(c.rgb()) < 60; };
    // Parks the focus on another control, so that the first count shows the page button without
    // its focus mark.
    control<platform::CommandButton>(opt(), "Command4")->setFocus(Qt::TabFocusReason);
    const int unfocused = count(page, black);
    page->setFocus(Qt::TabFocusReason);
    // Compared with the unfocused count, because the black caption is part of both: with 150 dark
    // pixels before, more than 170 are needed now.
    EXPECT_GT(count(page, black), unfocused + 20);
    EXPECT_GT(unfocused, 20); // the caption is still there
    opt().hide();
}

TEST_F(DesktopPolish, DialogFrameCaptionsAreDrawnInTheDialogsTextColour) {
    opt().show();
    control<platform::OptionButton>(opt(), "Option1_0")->setValue(true);
    // Searching without a name takes the first frame that is found, so the two assertions below
    // make sure that there is one and that it has a caption to measure.
    auto* frame = opt().findChild<platform::Frame*>();
    ASSERT_NE(frame, nullptr);
    ASSERT_FALSE(frame->caption().isEmpty());
    const QImage img = frame->grab().toImage();
    const QFontMetrics fm(frame->font());
    int dark = 0, white = 0;
    // Scans only the strip where the caption is drawn: one line height from the top, starting 8
    // pixels in and as wide as the text. The background in the strip is counted too, so it must
    // also stay at grey 230 or below for white to remain 0.
    for (int y = 0; y < fm.height(); ++y)
        for (int x = 8; x < 8 + fm.horizontalAdvance(frame->caption()); ++x) {
            dark += qGray(img.pixel(x, y)) < 64;
            white += qGray(img.pixel(x, y)) > 230;
        }
    EXPECT_GT(dark, 20);
    EXPECT_EQ(white, 0);
}

TEST_F(DesktopPolish, ARightPressOnThePreviewOpensOnlyTheCopyMenu) {
    ctl().show();
    control<platform::CheckBox>(ctl(), "Check4")->setValue(1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ctl()));
    QMenu* shown = nullptr;
    QStringList captions;
    int popups = 0;
    // Whatever menu opens is looked at and closed once the events have run.
    QTimer::singleShot(0, [&] {
        // Without an open popup this is null; shown then stays null and the comparison with
        // MnuHide fails.
        if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            shown = m;
            for (QAction* a : m->actions())
                captions << a->text();
        }
    });
    // Counts the openings of all the console's menus, so a second menu is noticed even if it has
    // closed again before the timer looks.
    for (QMenu* m : ctl().findChildren<QMenu*>())
        QObject::connect(m, &QMenu::aboutToShow, [&] { ++popups; });
    const QPoint at(20, 20);
    // A real right click brings both a mouse press and a context menu event, so both are sent. If
    // each had its own handler opening a menu, popups would reach 2.
    QTest::mousePress(control<platform::PictureBox>(ctl(), "picSeirikenPrev"), Qt::RightButton,
                      Qt::NoModifier, at);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at,
                                control<platform::PictureBox>(ctl(), "picSeirikenPrev")->mapToGlobal(at));
    QApplication::sendEvent(control<platform::PictureBox>(ctl(), "picSeirikenPrev"), &menuEvent);
    QTest::mouseRelease(control<platform::PictureBox>(ctl(), "picSeirikenPrev"), Qt::RightButton,
                        Qt::NoModifier, at);
    // Lets the zero timer run, which has to happen before shown and captions are read.
    QApplication::processEvents();
    EXPECT_EQ(shown, ctl().MnuHide);
    EXPECT_EQ(captions, QStringList{QStringLiteral("コピー(&C)")});
    EXPECT_EQ(popups, 1);
    // An open popup takes the mouse and keyboard input, so it is closed before the next test
    // begins.
    if (QWidget* p = QApplication::activePopupWidget()) p->close();
}

TEST_F(DesktopPolish, ALargeTicketIsShownWholeReducedAndCopiedFullSize) {
    writeRoute("3", makeRoute(4));
    control<platform::CheckBox>(opt(), "chkUseSeiriPrev")->setValue(1);
    // Twice the sample's 220 by 93, so the shape stays the same while the ticket is too large for
    // its place in the console.
    const QString big = resizedPlugin(440, 186);
    // Queued before the click, because the button asks for the file while the click is being
    // handled.
    services->dialogs.fileAnswers.push_back(big);
    control<platform::CommandButton>(opt(), "Command1")->click();
    ASSERT_EQ(control<platform::TextBox>(opt(), "txtSeiriPlgDir")->text(), big);
    EXPECT_TRUE(services->messages.shown.empty());
    EXPECT_EQ(control<platform::ListBox>(opt(), "List1")
                  ->itemText(control<platform::ListBox>(opt(), "List1")->count() - 1),
              QStringLiteral("整理券の大きさ ---> 440 × 186（プレビューでは縮小して表示）"));
    ctl().show();
    control<platform::CheckBox>(ctl(), "Check4")->setValue(1);
    keypadReset("3", "1");
    platform::PictureBox* prev = control<platform::PictureBox>(ctl(), "picSeirikenPrev");
    // The image keeps the full size of the ticket and only the widget showing it is reduced. The
    // copy at the end depends on this.
    EXPECT_EQ(prev->image().size(), QSize(440, 186));
    // Whole within the console, above the company list, the shape kept.
    EXPECT_TRUE(ctl().rect().contains(prev->geometry())) << prev->geometry().width();
    EXPECT_LT(prev->geometry().bottom(), control<platform::DropDownList>(ctl(), "Combo1")->geometry().top());
    // 440 / 186 is about 2.37, and the tolerance allows for rounding to whole pixels: a width of
    // 220 passes with a height of 94 (2.34) but not with 96 (2.29).
    EXPECT_NEAR(double(prev->width()) / prev->height(), 440.0 / 186.0, 0.05);
    // The ticket's right-hand edge (its border line) shows at the box's right.
    const QImage shown = prev->grab().toImage();
    // Counts the darker pixels in the last column. More than half of the height must be dark,
    // which a picture cut off before its border line would not give.
    int edge = 0;
    for (int y = 0; y < shown.height(); ++y)
        edge += qGray(shown.pixel(shown.width() - 1, y)) < 200;
    EXPECT_GT(edge, shown.height() / 2);
    ctl().MnuHideCopy_Click();
    ASSERT_EQ(services->desktop.copied.size(), 1u);
    // The copy must have the size of the ticket itself, not that of the reduced box on the screen.
    EXPECT_EQ(services->desktop.copied[0].size(), QSize(440, 186));

    // A ticket that fits is shown as it is, with no size line.
    ASSERT_NE(opt().SetPlgin(plugin("full.4SP")), 0);
    // A plugin that fits has to bring the box back to the ticket's own size, although a reduced
    // one was shown just before.
    EXPECT_EQ(prev->size(), QSize(220, 93));
    EXPECT_FALSE(control<platform::ListBox>(opt(), "List1")
                     ->itemText(control<platform::ListBox>(opt(), "List1")->count() - 1)
                     .startsWith(QStringLiteral("整理券の大きさ")));
}

TEST_F(DesktopPolish, ARefusedPluginSaysWhyUnderTheMessage) {
    control<platform::CheckBox>(opt(), "chkUseSeiriPrev")->setValue(1);
    QByteArray text = "TICKET-PLUGIN 1\n[plugin]\nwidth = 9999\nheight = 93\n";
    writeFile("odd.4SP", text);
    services->dialogs.fileAnswers.push_back(fareDir + "/odd.4SP");
    control<platform::CommandButton>(opt(), "Command1")->click();
    ASSERT_EQ(services->messages.shown.size(), 1u);
    const platform::MessageRequest& m = services->messages.shown[0];
    EXPECT_EQ(m.text, QStringLiteral("指定したファイルはプラグインでないか、内容が不正です"));
    EXPECT_FALSE(m.detail.isEmpty());
    // The detail must be exactly what the plugin host reports for this file, so the dialog passes
    // the reason on unchanged.
    EXPECT_EQ(m.detail, preview::pluginRefusal(fareDir + "/odd.4SP"));
    EXPECT_TRUE(m.detail.contains(QStringLiteral("3"))) << m.detail.toStdString(); // its line
}

TEST_F(DesktopPolish, APluginThatBreaksInUseSaysSoOnce) {
    writeRoute("3", makeRoute(6));
    control<platform::CheckBox>(opt(), "chkUseSeiriPrev")->setValue(1);
    // The same size as the sample. The call is made for the copy in fareDir, which can be
    // overwritten and removed without touching the sample.
    const QString path = resizedPlugin(220, 93);
    ASSERT_NE(opt().SetPlgin(path), 0);
    control<platform::TextBox>(opt(), "txtSeiriPlgDir")->setText(path);
    opt().store();
    keypadReset("3", "1");
    // Pending events are run before the messages are looked at, so that a message shown from the
    // event loop is counted as well.
    QApplication::processEvents();
    // Nothing may have been reported while the plugin was whole, so that the count of 1 below
    // belongs to the broken file.
    ASSERT_TRUE(services->messages.shown.empty());
    // Saved broken while in use (another size, so it is read again).
    writeFile(QFileInfo(path).fileName(), "TICKET-PLUGIN 1\n[plugin]\nwidth = 9999\nheight = 93\n");
    // Three steps along the route with the file still broken: the first may report it and the
    // other two must stay silent.
    for (int i = 0; i < 3; ++i) {
        ctl().Command2_Click(1);
        QApplication::processEvents();
    }
    ASSERT_EQ(services->messages.shown.size(), 1u);
    EXPECT_EQ(services->messages.shown[0].detail, preview::pluginRefusal(path));
    EXPECT_TRUE(services->messages.shown[0].detail.startsWith(QStringLiteral("3行目")))
        << services->messages.shown[0].detail.toStdString();
    // Mended, and broken again: said again.
    QFile::remove(path);
    // The same size gives the same file name, so this puts a whole plugin back at the path in use;
    // the assertion confirms it.
    ASSERT_EQ(resizedPlugin(220, 93), path);
    // The step lets the program meet the mended file before it is broken again. Without it the
    // second break would look like a continuation of the first, and no new message would be due.
    ctl().Command2_Click(0);
    QApplication::processEvents();
    // Differs from the first broken text only in the height, 94 for 93; the refused width is the
    // same. The reason is thus repeated, yet it has to be reported.
    writeFile(QFileInfo(path).fileName(), "TICKET-PLUGIN 1\n[plugin]\nwidth = 9999\nheight = 94\n");
    ctl().Command2_Click(1);
    QApplication::processEvents();
    // The count runs over the whole test: one message for the first break and one for the second.
    EXPECT_EQ(services->messages.shown.size(), 2u);
}

TEST_F(DesktopPolish, TheConsolesLatinTextsHaveTheConsolesOneTypeface) {
    // QFontInfo tells which family is really used after font matching, not the one asked for. With
    // both sides read this way, the comparison also holds where the requested face is missing and
    // replaced by another.
    const QString family = QFontInfo(platform::makeFont(platform::face::PGothic, 9)).family();
    // The element type is written out because the pointers differ in type. For option buttons and
    // check boxes the inner button is taken, as that is the widget whose font draws the text.
    for (QWidget* w :
         std::initializer_list<QWidget*>{control<platform::OptionButton>(ctl(), "Option4_0")->button(),
                                         control<platform::OptionButton>(ctl(), "Option4_1")->button(),
                                         control<platform::CheckBox>(ctl(), "Check4")->button(),
                                         control<platform::CommandButton>(ctl(), "Command4"),
                                         control<platform::CommandButton>(ctl(), "Command8")})
        EXPECT_EQ(QFontInfo(w->font()).family(), family) << w->objectName().toStdString();
}

TEST_F(DesktopPolish, AScrollThumbIsDarkerThanItsTrack) {
    ctl().show();
    auto* bar = control<platform::HScrollBar>(ctl(), "HScroll1_0")->findChild<QScrollBar*>();
    ASSERT_NE(bar, nullptr);
    // Filled by hand, because the scroll bar's own initStyleOption is protected. Range, position
    // and page step decide where the style puts the thumb, so they must match the bar. This local
    // also hides the fixture's opt() for the rest of the test.
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.orientation = bar->orientation();
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.pageStep = bar->pageStep();
    opt.singleStep = bar->singleStep();
    opt.subControls = QStyle::SC_All;
    const QRect thumb =
        bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar);
    const QRect groove =
        bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarGroove, bar);
    // A bar without room for a thumb gives an invalid rectangle, whose centre would be no useful
    // point to sample.
    ASSERT_TRUE(thumb.isValid());
    const QImage img = bar->grab().toImage();
    // A point of the track away from the thumb.
    const QPoint track = thumb.center().x() > groove.center().x()
                             ? QPoint(groove.left() + 3, groove.center().y())
                             : QPoint(groove.right() - 3, groove.center().y());
    // The thumb must be more than 40 grey levels darker: beside a track of 200 it may be 159 at
    // the most.
    EXPECT_LT(qGray(img.pixel(thumb.center())) + 40, qGray(img.pixel(track)));
}

TEST_F(DesktopPolish, TheDialogAsksForNoBoxesAndTheConsoleForItsCloseBoxOnly) {
    // The window menu is part of this set and so is ruled out for the dialog; the console's check
    // takes it out again.
    const Qt::WindowFlags boxes = Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                  Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint;
    // Customised, so Qt adds none of its own.
    EXPECT_TRUE(opt().windowFlags() & Qt::CustomizeWindowHint);
    EXPECT_TRUE(opt().windowFlags() & Qt::WindowTitleHint);
    // Masked to the box flags, because windowFlags() also holds the window type and other hints
    // that would spoil the comparison.
    EXPECT_EQ(opt().windowFlags() & boxes, Qt::WindowFlags());
    EXPECT_TRUE(ctl().windowFlags() & Qt::CustomizeWindowHint);
    // (Qt gives a window with a close box its window menu.)
    EXPECT_EQ(ctl().windowFlags() & boxes & ~Qt::WindowSystemMenuHint,
              Qt::WindowFlags(Qt::WindowCloseButtonHint));
}

TEST_F(DesktopPolish, AMinimisedModalDialogComesBackWhenABlockedWindowIsActivated) {
    ctl().show();
    // Set before show(), since a change of modality does not take effect on a window already in
    // view. Using show() instead of exec() blocks the console while the test itself runs on.
    opt().setWindowModality(Qt::ApplicationModal);
    opt().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&opt()));
    opt().setWindowState(Qt::WindowMinimized);
    // Makes sure the dialog is really minimised; otherwise the check after the activation would
    // pass without anything having been restored.
    ASSERT_TRUE(opt().windowState() & Qt::WindowMinimized);
    // Sent to the native window handle, which exists because the console has been shown. The
    // dialog blocks the console at this moment, and this attempt has to bring the dialog back.
    ctl().windowHandle()->requestActivate();
    QApplication::processEvents();
    EXPECT_FALSE(opt().windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(opt().isVisible());
    // A picker the dialog opens keeps the focus: the dialog in view stays behind it.
    QWidget picker(&opt(), Qt::Dialog);
    // With the picker modal as well, two modal windows are open, and the dialog is now itself
    // blocked by its own child.
    picker.setWindowModality(Qt::ApplicationModal);
    picker.show();
    picker.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&picker));
    QApplication::processEvents();
    // Checked after the events have run, so an attempt by the dialog to come forward again would
    // already have taken the focus from the picker.
    EXPECT_EQ(QApplication::activeWindow(), &picker);
    // The picker is hidden before the dialog that owns it, and neither stays open to block the
    // windows of the next test.
    picker.hide();
    opt().hide();
}

} // namespace
