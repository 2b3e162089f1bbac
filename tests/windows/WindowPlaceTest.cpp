// Where the console goes when the panel comes over it, and the panel alone on
// its screen (全画面表示) and fitted to it (画面に合わせる).
#include "windows/WindowPlace.h"
#include "NamedControls.h"
#include "ProgramFixture.h"
#include "windows/PanelMenu.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

using namespace testing_support;
using windows::placeClearOf;

namespace {

// Runs placeClearOf() over a table. An empty result means that the console stays, either because
// it is clear already or because no place is left. The screen's corner for this console is (1280 -
// 355, 1024 - 195) = (925, 829).
TEST(PlaceClearOf, TheCornerFirstThenBesideThePanelAndNothingWhenNoRoomIsLeft) {
    const QRect screen(0, 0, 1280, 1024);
    const QSize console(355, 195);
    struct Case {
        const char* what;
        QRect panel;
        QPoint consoleAt;
        // The expected top left of the console, empty for no move. Left of a panel at x 600 gives
        // 600 - 355 = 245 with y kept at 800. A panel at x 200 leaves less than 355 on its left,
        // so the console goes above it, at y 500 - 195 = 305 with x kept at 900.
        std::optional<QPoint> to;
    } cases[] = {
        {"clear already: stays", {0, 0, 621, 319}, {0, 360}, std::nullopt},
        {"panel at x2 over it: the corner", {0, 0, 1242, 638}, {0, 360}, QPoint(925, 829)},
        {"panel on the corner: to its left", {600, 500, 680, 400}, {900, 800}, QPoint(245, 800)},
        {"panel on the corner, no room left of it: above it",
         {200, 500, 1080, 524},
         {900, 800},
         QPoint(900, 305)},
        {"panel left of the corner: the corner", {0, 300, 900, 724}, {100, 400}, QPoint(925, 829)},
        {"panel at the top, wide: below it", {0, 0, 1280, 500}, {600, 300}, QPoint(925, 829)},
        {"no room anywhere", {0, 0, 1280, 1024}, {100, 100}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<QPoint> to = placeClearOf(QRect(c.consoleAt, console), c.panel, screen);
        if (!c.to) {
            EXPECT_FALSE(to);
            continue;
        }
        // An ASSERT, since reading an empty optional below would be undefined.
        ASSERT_TRUE(to);
        const QRect placed(*to, console);
        // The two rules, wholly on the screen and off the panel, are checked apart from the exact
        // point, so a wrong entry in the table shows as well.
        EXPECT_TRUE(screen.contains(placed));
        EXPECT_FALSE(placed.intersects(c.panel));
        EXPECT_EQ(*to, *c.to);
    }
}

class Screens : public ProgramTest {
  protected:
    // The whole screen, unlike availableGeometry(), which leaves out task bars and the like.
    QRect screen() const { return QGuiApplication::primaryScreen()->geometry(); }
};

TEST_F(Screens, APanelMovedOrEnlargedOverTheConsoleMovesTheConsoleOffIt) {
    const QSize outer = ctl().frameGeometry().size();
    // QRect::bottomRight() is the last pixel inside, one less than left plus width, so (1, 1) is
    // added back. On a screen 1280 wide with a console 355 wide, x is 1279 - 355 + 1 = 925.
    const QPoint corner = screen().bottomRight() - QPoint(outer.width(), outer.height()) + QPoint(1, 1);
    // Dragged onto the console: the drag's end (the panel standing still)
    // moves the console to the screen's corner.
    ctl().move(10, 400);
    panel().move(150, 250);
    // Makes sure that the windows do overlap first; otherwise the checks after the move would
    // prove nothing.
    ASSERT_TRUE(ctl().frameGeometry().intersects(panel().frameGeometry()));
    program->keepConsoleClearOfPanel();
    EXPECT_EQ(ctl().pos(), corner);
    EXPECT_FALSE(ctl().frameGeometry().intersects(panel().frameGeometry()));

    // Enlarged over it: the same.
    panel().move(0, 0);
    ctl().move(10, 200);
    // No call to keepConsoleClearOfPanel() here: changing the scale has to move the console by
    // itself.
    program->setPanelScale(1.5);
    EXPECT_EQ(ctl().pos(), corner);
    EXPECT_FALSE(ctl().frameGeometry().intersects(panel().frameGeometry()));

    // With no room left anywhere the console stays; with the console clear
    // nothing moves.
    ctl().move(300, 300);
    program->setPanelScale(3.0);
    EXPECT_EQ(ctl().pos(), QPoint(300, 300));
    program->setPanelScale(1.0);
    ctl().move(10, 400);
    // The panel stands at (0, 0) and is 319 high at scale 1, so a console at y 400 is clear of it
    // and has to stay.
    program->setPanelScale(1.0);
    EXPECT_EQ(ctl().pos(), QPoint(10, 400));
}

TEST_F(Screens, FullScreenShowsTheFaceFittedAndCentredWithBlackAroundAndEscLeaves) {
    panel().move(40, 30);
    // A scale other than 1 and a place other than the origin, so that coming back from full screen
    // can be told from a reset.
    program->setPanelScale(1.5);
    const QSize before = panel().size();
    panel().menu()->fullScreenAction()->trigger();
    ASSERT_TRUE(panel().fullScreenView());
    EXPECT_EQ(panel().geometry(), screen());
    const QRect face = panel().faceRect();
    // The face is 621 by 319 at factor 1, and its size on the full screen follows from this one
    // factor.
    const double f = windows::Form1::fitFactor(screen().size());
    EXPECT_EQ(face.size(), QSize(qRound(621 * f), qRound(319 * f)));
    // One pixel of play, because the centre of a QRect and half the screen are both whole numbers.
    EXPECT_LE(std::abs(face.center().x() - screen().width() / 2), 1);
    EXPECT_LE(std::abs(face.center().y() - screen().height() / 2), 1);
    // The stop-name display keeps its place on the face, drawn at the factor.
    EXPECT_EQ(control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->geometry(),
              panel().scaled(QRect(122, 24, 432, 56)));
    EXPECT_DOUBLE_EQ(control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->zoom(), f);
    const QImage shot = panel().grab().toImage();
    // Black around the face (above or left of it, whichever has room) and the
    // face's own cream border inside it.
    const QPoint outside = face.top() > 0 ? QPoint(face.center().x(), face.top() / 2)
                                          : QPoint(face.left() / 2, face.center().y());
    EXPECT_EQ(shot.pixelColor(outside), QColor(Qt::black));
    EXPECT_NE(shot.pixelColor(face.topLeft() + QPoint(qRound(3 * f), qRound(3 * f))), QColor(Qt::black));
    EXPECT_TRUE(panel().mask().isEmpty()) << "the outline would cut the black away";

    QTest::keyClick(&panel(), Qt::Key_Escape);
    EXPECT_FALSE(panel().fullScreenView());
    EXPECT_EQ(panel().size(), before);
    EXPECT_EQ(panel().pos(), QPoint(40, 30));
    EXPECT_EQ(panel().scale(), 1.5);
    // The place (122, 24, 432, 56) at factor 1.5: 183, 36, 648 and 84.
    EXPECT_EQ(control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->geometry(), QRect(183, 36, 648, 84));
    // The outline, absent in full screen, has to be back.
    EXPECT_FALSE(panel().mask().isEmpty());
}

TEST_F(Screens, F11TogglesFullScreenAndEscDoesNothingOutsideIt) {
    QTest::keyClick(&panel(), Qt::Key_Escape);
    EXPECT_FALSE(panel().fullScreenView());
    EXPECT_EQ(panel().size(), QSize(621, 319));
    QTest::keyClick(&panel(), Qt::Key_F11);
    EXPECT_TRUE(panel().fullScreenView());
    // The menu's actions are read after sync(). In full screen the entry is checked and the fixed
    // scale cannot be chosen.
    panel().menu()->sync();
    EXPECT_TRUE(panel().menu()->fullScreenAction()->isChecked());
    EXPECT_FALSE(panel().menu()->scaleAction(2)->isEnabled());
    QTest::keyClick(&panel(), Qt::Key_F11);
    EXPECT_FALSE(panel().fullScreenView());
    EXPECT_EQ(panel().size(), QSize(621, 319));

    // From the console, where the operator's focus is.
    ctl().activateWindow();
    QApplication::setActiveWindow(&ctl());
    // The key goes to the console, yet the panel has to change.
    QTest::keyClick(&ctl(), Qt::Key_F11);
    EXPECT_TRUE(panel().fullScreenView());
    QTest::keyClick(&panel(), Qt::Key_Escape);
    EXPECT_FALSE(panel().fullScreenView());
}

TEST_F(Screens, FitToScreenTakesTheLargestFactorTheWorkAreaAllowsAndIsKept) {
    panel().menu()->fitAction()->trigger();
    // Fitting uses the work area, while full screen uses the whole screen, so the two factors can
    // differ.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const double f = windows::Form1::fitFactor(area.size());
    // scale() keeps the marker FitScale, and factor() gives the number it stands for on this
    // screen. The marker is what the preferences hold, not the number.
    EXPECT_EQ(panel().scale(), windows::Form1::FitScale);
    EXPECT_DOUBLE_EQ(panel().factor(), f);
    EXPECT_EQ(panel().size(), QSize(qRound(621 * f), qRound(319 * f)));
    EXPECT_TRUE(panel().size().width() <= area.width() && panel().size().height() <= area.height());
    // At least one side has to fill the area, within a pixel for rounding; a smaller factor would
    // pass the check above but fail here.
    EXPECT_TRUE(panel().size().width() == area.width() || panel().size().height() == area.height() ||
                std::abs(panel().size().width() - area.width()) <= 1 ||
                std::abs(panel().size().height() - area.height()) <= 1);
    EXPECT_EQ(program->viewPrefs().scale, windows::Form1::FitScale);
    // The next start fits again.
    program.reset();
    // The old program is gone before this one is built, so the scale has to come from what was
    // saved.
    program = std::make_unique<windows::Program>();
    program->start();
    EXPECT_EQ(panel().scale(), windows::Form1::FitScale);
    EXPECT_EQ(panel().size(), QSize(qRound(621 * f), qRound(319 * f)));
}

} // namespace
