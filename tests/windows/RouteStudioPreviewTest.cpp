// The route editor's stop on the real panel: a selected row shows as a reset
// from section 1 and stepping to it would, writes no file, survives a fast run
// of selections made inside its own yields, and gives the panel's route back
// at the next reset; a ride from a stop runs only on the route's file in the
// fare folder.
#include "ProgramFixture.h"
#include "windows/RouteEditor.h"
#include "windows/RouteStudioHooks.h"
#include "windows/TripRecorder.h"

#include <QAction>
#include <QDirIterator>
#include <QTableView>
#include <QTimer>

using namespace testing_support;
namespace studio = windows::studio;

namespace {

// A document of 'stops' stops whose fare for ticket c at stop r is
// 500 + 7 * r + c, named "見本r" (apart from the route in the fare folder).
model::RouteDocument documentOf(int stops) {
    model::RouteDocument doc;
    for (int r = 1; r <= stops; ++r) {
        model::RouteStop s;
        s.name = QStringLiteral("見本%1").arg(r);
        s.ticket = static_cast<int16_t>(r);
        for (int c = 1; c <= 150; ++c)
            s.data[static_cast<size_t>(c - 1)] = static_cast<int16_t>(500 + 7 * r + c);
        doc.stops.push_back(s);
    }
    return doc;
}

// Every file under a folder with its size and time, to see that nothing was written.
QStringList filesUnder(const QString& dir) {
    QStringList out;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        out << it.filePath() + QStringLiteral(" ") + QString::number(it.fileInfo().size()) +
                   QStringLiteral(" ") + it.fileInfo().lastModified().toString(Qt::ISODateWithMs);
    }
    out.sort();
    return out;
}

} // namespace

class RouteStudioPreview : public ProgramTest {
  protected:
    // What the panel shows: the 30 cells, the name and the name's dots.
    struct Shown {
        QStringList cells;
        QString name;
        QImage dots;
    };
    Shown shown() {
        Shown s;
        for (int c = 1; c <= 30; ++c)
            s.cells << cell(c);
        s.name = stopName();
        s.dots = panel().ChimeiCtl->displayArea();
        return s;
    }
    QStringList fareCells(const model::RouteDocument& doc, int row) {
        QStringList cells;
        for (int c = 1; c <= 30; ++c)
            cells << QString::number(doc.stops[static_cast<size_t>(row)].data[static_cast<size_t>(c - 1)]);
        return cells;
    }
};

TEST_F(RouteStudioPreview, ShowsWhatAResetAndSteppingShowAndWritesNoFile) {
    program->optionValues().chimei.NextPrefixMode = 1;
    // The information numbers overwrite cells as in a ride: the stop's order in cell 30.
    program->optionValues().degit.InfoStopOrderCell = 29;
    program->optionValues().degit.InfoStopOrderOn = 1;
    const model::RouteDocument doc = documentOf(4);
    // The same rows ridden for real, from a file, as the reference.
    writeRoute("40", doc.fareRows());
    std::vector<Shown> ridden;
    keypadReset("40", "1");
    ridden.push_back(shown());
    for (int r = 1; r < 4; ++r) {
        ctl().Command2_Click(1);
        ridden.push_back(shown());
    }
    ASSERT_EQ(ridden[2].name, QStringLiteral("見本3"));

    writeRoute("12", makeRoute(5));
    keypadReset("12", "1");
    const QStringList before = filesUnder(services->dir.path());
    for (int row : {2, 0, 3, 1}) {
        studio::previewStop(*program, doc, row);
        const Shown s = shown();
        SCOPED_TRACE(row);
        EXPECT_EQ(s.name, ridden[static_cast<size_t>(row)].name);
        EXPECT_EQ(s.cells, ridden[static_cast<size_t>(row)].cells);
        // The prefix too: row 1 is drawn without it, the others with it.
        EXPECT_EQ(s.dots, ridden[static_cast<size_t>(row)].dots);
    }
    EXPECT_NE(ridden[0].dots, ridden[1].dots);
    EXPECT_EQ(filesUnder(services->dir.path()), before);
    EXPECT_TRUE(services->messages.shown.empty());
}

TEST_F(RouteStudioPreview, ARowOutsideTheDocumentChangesNothing) {
    writeRoute("12", makeRoute(5));
    keypadReset("12", "1");
    const model::RouteDocument doc = documentOf(3);
    for (int row : {-1, 3, 400})
        studio::previewStop(*program, doc, row);
    studio::previewStop(*program, model::RouteDocument{}, 0);
    EXPECT_EQ(stopName(), QStringLiteral("停留所1"));
    EXPECT_FALSE(data().previewing());
}

TEST_F(RouteStudioPreview, NotWhileARecordingRuns) {
    writeRoute("12", makeRoute(5));
    keypadReset("12", "1");
    ASSERT_TRUE(program->recorder().startTo(services->dir.path() + QStringLiteral("/rec.txt")));
    studio::previewStop(*program, documentOf(3), 2);
    EXPECT_EQ(stopName(), QStringLiteral("停留所1"));
    EXPECT_FALSE(data().previewing());
    program->recorder().stop(false);
    studio::previewStop(*program, documentOf(3), 2);
    EXPECT_EQ(stopName(), QStringLiteral("見本3"));
}

TEST_F(RouteStudioPreview, TheNextResetBringsThePanelsRouteBack) {
    writeRoute("12", makeRoute(5));
    keypadReset("12", "1");
    ctl().Command2_Click(1);
    const model::RouteDocument doc = documentOf(4);
    studio::previewStop(*program, doc, 3);
    ASSERT_EQ(stopName(), QStringLiteral("見本4"));

    // A reset that refuses its file leaves the panel's own route in the table:
    // stepping goes on from where that route was.
    keypadReset("99", "1");
    ASSERT_EQ(services->messages.shown.size(), 1u);
    EXPECT_FALSE(data().previewing());
    EXPECT_EQ(data().row(2).Name, QStringLiteral("停留所2"));
    EXPECT_EQ(data().loadedRows(), 5);
    ctl().Command2_Click(1);
    EXPECT_EQ(stopName(), QStringLiteral("停留所3"));

    studio::previewStop(*program, doc, 2);
    keypadReset("12", "2");
    EXPECT_EQ(stopName(), QStringLiteral("停留所2"));
    EXPECT_EQ(cell(5), QString::number(100 + 10 * (2 + 5)));
    EXPECT_EQ(data().RowCount, 5);
}

TEST_F(RouteStudioPreview, APreviewInTheResetsPauseDoesNotTakeTheReset) {
    writeRoute("12", makeRoute(5));
    const model::RouteDocument doc = documentOf(4);
    // Queued before the reset: handled in the yield before its pause.
    QTimer::singleShot(0, [&] { studio::previewStop(*program, doc, 2); });
    keypadReset("12", "1");
    EXPECT_EQ(stopName(), QStringLiteral("停留所1"));
    EXPECT_EQ(cell(1), QString::number(100 + 10 * (1 + 1)));
    EXPECT_FALSE(data().previewing());
    ctl().Command2_Click(1);
    EXPECT_EQ(stopName(), QStringLiteral("停留所2"));
}

// Selections arriving while an earlier one is still on screen, inside its
// yields: the one in the stop display's own yield, and a run of them inside a
// long name's scroll. The panel ends on the last selected row, cells and name.
TEST_F(RouteStudioPreview, AFastRunOfSelectionsEndsOnTheLastRow) {
    writeRoute("12", makeRoute(5));
    keypadReset("12", "1");
    model::RouteDocument doc = documentOf(5);
    doc.stops[1].name = QStringLiteral("城北公園・文化センター入口");
    doc.stops[2].name = QStringLiteral("若葉台ニュータウン中央");
    doc.stops[3].name = QStringLiteral("市立総合病院前・中央図書館");
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [this] { panel().ChimeiCtl->stopScrolling(); });
    watchdog.start(10000);

    // In the display's yield: the later row wins, the earlier draws no name after it.
    QTimer::singleShot(0, [&] { studio::previewStop(*program, doc, 4); });
    studio::previewStop(*program, doc, 0);
    EXPECT_EQ(stopName(), doc.stops[4].name);
    EXPECT_EQ(shown().cells, fareCells(doc, 4));

    // Inside the scroll of a long name: each selection stops the scroll it
    // runs in and starts its own, the last short name ends them all. The
    // document changes meanwhile; each preview shows it as it was when selected.
    std::vector<int> depths;
    int step = 0;
    std::function<void()> next = [&] {
        if (!panel().ChimeiCtl->isScrolling()) {
            QTimer::singleShot(1, next);
            return;
        }
        const int rows[] = {2, 3, 1, 4};
        if (step == 4) return;
        const int row = rows[step++];
        if (step == 2) doc.stops[4].name = QStringLiteral("終点");
        QTimer::singleShot(0, next);
        studio::previewStop(*program, doc, row);
        depths.push_back(panel().ChimeiCtl->scrollDepth());
    };
    QTimer::singleShot(0, next);
    studio::previewStop(*program, doc, 1);
    EXPECT_TRUE(watchdog.isActive());
    EXPECT_FALSE(panel().ChimeiCtl->isScrolling());
    EXPECT_EQ(step, 4);
    EXPECT_EQ(stopName(), QStringLiteral("終点"));
    EXPECT_EQ(shown().cells, fareCells(doc, 4));
    EXPECT_EQ(data().CurrentRow, 4);
}

class RouteStudioRide : public ProgramTest {};

TEST_F(RouteStudioRide, RidesTheSavedFileFromSectionOneToTheRow) {
    writeRoute("12", makeRoute(6));
    std::vector<model::TripAction> noted;
    ctl().onOperatorInput = [&](const model::TripAction& a) { noted.push_back(a); };
    EXPECT_TRUE(studio::rideFromStop(*program, nullptr, fareDir + QStringLiteral("/12.hy3"), 3));
    EXPECT_EQ(data().RouteNumber, QStringLiteral("12"));
    EXPECT_EQ(data().SectionNumber, 1);
    EXPECT_EQ(data().CurrentRow, 3);
    EXPECT_EQ(stopName(), QStringLiteral("停留所4"));
    EXPECT_EQ(cell(1), QString::number(100 + 10 * (4 + 1)));
    EXPECT_TRUE(ctl().Command2[1]->isEnabled());
    ASSERT_EQ(noted.size(), 4u);
    EXPECT_EQ(noted[0].kind, model::TripAction::Kind::Reset);
    EXPECT_EQ(noted[0].route, QStringLiteral("12"));
    EXPECT_EQ(noted[3].kind, model::TripAction::Kind::Forward);
    EXPECT_TRUE(services->messages.shown.empty());
    // Stepping goes on from there.
    ctl().Command2_Click(1);
    EXPECT_EQ(stopName(), QStringLiteral("停留所5"));
}

TEST_F(RouteStudioRide, RefusesAFileTheResetWouldNotFindWithAMessage) {
    writeRoute("12", makeRoute(5));
    keypadReset("12", "2");
    const QString other = services->dir.path() + QStringLiteral("/elsewhere");
    QDir().mkpath(other);
    QFile::copy(fareDir + QStringLiteral("/12.hy3"), other + QStringLiteral("/12.hy3"));
    QFile::copy(fareDir + QStringLiteral("/12.hy3"), fareDir + QStringLiteral("/route.hy3"));
    QFile::copy(fareDir + QStringLiteral("/12.hy3"), fareDir + QStringLiteral("/012.hy3"));
    struct Case {
        QString path;
        QString says;
    } cases[] = {
        {other + QStringLiteral("/12.hy3"), QStringLiteral("の系統 12 のファイルではない")},
        {fareDir + QStringLiteral("/route.hy3"), QStringLiteral("系統番号の名前ではない")},
        // 012 reads as route 12, whose file is 12.hy3: another file.
        {fareDir + QStringLiteral("/012.hy3"), QStringLiteral("12.hy3 の名前で保存")},
        {fareDir + QStringLiteral("/13.hy3"), QStringLiteral("保存されていません")},
        {QString(), QStringLiteral("保存されていません")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        services->messages.shown.clear();
        services->media.commands.clear();
        EXPECT_FALSE(studio::rideFromStop(*program, nullptr, c.path, 2));
        ASSERT_EQ(services->messages.shown.size(), 1u);
        EXPECT_TRUE(services->messages.shown[0].text.contains(c.says))
            << services->messages.shown[0].text.toStdString();
        EXPECT_EQ(services->messages.shown[0].title, QStringLiteral("この停留所から乗る"));
        EXPECT_EQ(services->messages.shown[0].flags & platform::mb::IconMask, platform::mb::Exclamation);
        // Nothing was reset: no chime, the panel as it was.
        EXPECT_TRUE(services->media.commands.empty());
        EXPECT_EQ(data().SectionNumber, 2);
        EXPECT_EQ(stopName(), QStringLiteral("停留所2"));
    }
}

TEST_F(RouteStudioRide, ARowPastTheSavedFileIsSaid) {
    writeRoute("12", makeRoute(3));
    EXPECT_FALSE(studio::rideFromStop(*program, nullptr, fareDir + QStringLiteral("/12.hy3"), 5));
    ASSERT_EQ(services->messages.shown.size(), 1u);
    EXPECT_TRUE(services->messages.shown[0].text.contains(QStringLiteral("6 番目の停留所がありません")));
    // The reset itself went ahead and shows the route's first stop.
    EXPECT_EQ(stopName(), QStringLiteral("停留所1"));
}

TEST_F(RouteStudioRide, WhileTheDisplayIsClearedTheRideSaysWhatToDo) {
    writeRoute("12", makeRoute(3));
    ctl().Check1->setValue(1); // 表示消去 held down: リセット is locked
    QCoreApplication::processEvents();
    services->media.commands.clear();
    EXPECT_FALSE(studio::rideFromStop(*program, nullptr, fareDir + QStringLiteral("/12.hy3"), 1));
    ASSERT_EQ(services->messages.shown.size(), 1u);
    EXPECT_TRUE(services->messages.shown[0].text.contains(QStringLiteral("「表示消去」")))
        << services->messages.shown[0].text.toStdString();
    EXPECT_TRUE(services->media.commands.empty());
    ctl().Check1->setValue(0);
}

// The editor window drives the hooks: a row it selects is on the panel, F5
// rides from it on the saved file.
class RouteStudioInEditor : public ProgramTest {};

TEST_F(RouteStudioInEditor, SelectingARowShowsItAndF5RidesFromIt) {
    program->optionValues().chimei.NextPrefixMode = 1;
    writeRoute("12", makeRoute(5));
    keypadReset("12", "1");
    writeRoute("40", documentOf(4).fareRows());
    windows::RouteEditor& editor = program->showRouteEditor();
    ASSERT_TRUE(editor.openFile(fareDir + QStringLiteral("/40.hy3")));
    editor.stopTable()->setCurrentIndex(editor.stopTable()->model()->index(2, 0));
    QCoreApplication::processEvents();
    EXPECT_EQ(stopName(), QStringLiteral("見本3"));
    EXPECT_EQ(cell(1), QString::number(500 + 7 * 3 + 1));
    EXPECT_EQ(data().RouteNumber, QStringLiteral("12")); // the console's route is not changed

    auto* ride = editor.findChild<QAction*>(QStringLiteral("actionRide"));
    ASSERT_NE(ride, nullptr);
    ride->trigger();
    EXPECT_TRUE(services->messages.shown.empty());
    EXPECT_FALSE(data().previewing());
    EXPECT_EQ(data().RouteNumber, QStringLiteral("40"));
    EXPECT_EQ(data().CurrentRow, 2);
    EXPECT_EQ(stopName(), QStringLiteral("見本3"));
    // The console steps on through the saved route.
    ctl().Command2_Click(1);
    EXPECT_EQ(stopName(), QStringLiteral("見本4"));
}
