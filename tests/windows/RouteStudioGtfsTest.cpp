// 「GTFS-JP 読み込み」 driven through its controls, found by name: what its
// choices import is byte for byte what `hy3tool gtfs` writes with the same
// options from the same feed; a feed that cannot be read is said in the dialog.
#include "windows/RouteStudioGtfs.h"
#include "ProgramFixture.h"
#include "elements/ChimeiCtl_DX.h"
#include "routetools/AnnouncementMaker.h"
#include "windows/RouteEditor.h"
#include "windows/TripPlayer.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>

using namespace testing_support;
namespace studio = windows::studio;

namespace {

// The folder is fixed when the test is built. The dialog and the tool must both read this same
// feed, or comparing their bytes would mean nothing.
const QString Feed = QStringLiteral(SAMPLE_FEED_DIR);

// Finds a control by its object name, which makes those names part of what the tests rely on. It
// uses EXPECT because googletest's fatal checks cannot be used in a function that returns a value;
// a wrong name or widget type is reported with the name.
template <class W> W* find(QDialog& d, const char* name) {
    W* w = d.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// The tree's item for a route, its direction, or one of its trips.
QTreeWidgetItem* itemFor(QTreeWidget* tree, const QString& route, int direction, const QString& trip) {
    // Walks down route, direction and trip, stopping at the level asked for. Direction -1 returns
    // the route's item, an empty trip returns the direction's, and nullptr means that nothing
    // matched.
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* r = tree->topLevelItem(i);
        // The parentheses are part of the match, so that 25000-1 cannot be found inside a longer
        // id such as 125000-1.
        if (!r->text(0).contains(QStringLiteral("(") + route + QStringLiteral(")"))) continue;
        if (direction < 0) return r;
        for (int j = 0; j < r->childCount(); ++j) {
            QTreeWidgetItem* d = r->child(j);
            // A direction's text may go on after its number, so only the start is compared, while
            // a trip below must match its whole text.
            if (!d->text(0).startsWith(QStringLiteral("方向 %1").arg(direction))) continue;
            if (trip.isEmpty()) return d;
            for (int k = 0; k < d->childCount(); ++k)
                if (d->child(k)->text(0) == trip) return d->child(k);
        }
    }
    return nullptr;
}

// Gives the raw bytes, with no text conversion, because the tests compare files byte for byte. An
// unopened file gives an empty array, so two missing files would look equal; tests that could meet
// this check for emptiness too.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What the dialog's message list says, line by line.
QStringList messages(QDialog& d) {
    QStringList out;
    auto* list = d.findChild<QListWidget*>(QStringLiteral("lstMessages"));
    EXPECT_NE(list, nullptr);
    // The null check in the condition lets the failed expectation above be reported without a
    // crash.
    for (int i = 0; list && i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// hy3tool, as a user runs it; the test fails with its messages when it does.
void runTool(const QStringList& args) {
    // Must return void for the ASSERTs to compile. A failed ASSERT leaves just this function, so a
    // caller that must not go on has to check HasFatalFailure() or wrap the call in
    // ASSERT_NO_FATAL_FAILURE.
    QProcess tool;
    tool.start(QStringLiteral(HY3TOOL), args);
    // Waits up to 60 seconds. The result is also false when the program could not be started at
    // all, so the exit code is read only after a real run.
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0) << args.join(' ').toStdString() << "\n"
                                  << tool.readAllStandardError().toStdString();
}

} // namespace

class RouteStudioGtfs : public ProgramTest {};

TEST_F(RouteStudioGtfs, TheDialogsChoicesImportWhatTheToolWrites) {
    // One set of choices, held twice: the fields drive the dialog's controls and toolArgs says the
    // same to the tool. When a case is changed both must change together, or the byte comparison
    // fails for no fault in the import.
    struct Case {
        QString route;
        int direction; // -1: the route's item
        QString trip;  // empty: the direction's item
        bool perStop;
        int conflicts; // 0 refuse, 1 lowest, 2 highest
        bool fullWidth;
        bool allowMissing;
        QStringList toolArgs;
    } cases[] = {
        {"25000-1", -1, "", false, 0, false, true, {"--route", "25000-1", "--allow-missing"}},
        {"21000-0",
         0,
         "",
         true,
         1,
         true,
         false,
         {"--route", "21000-0", "--direction", "0", "--tickets", "per-stop", "--conflicts", "lowest",
          "--full-width"}},
        {"25000-1",
         1,
         "25000-1-平日（月～金）-003",
         false,
         2,
         false,
         true,
         {"--route", "25000-1", "--direction", "1", "--trip", "25000-1-平日（月～金）-003", "--conflicts",
          "highest", "--allow-missing"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toolArgs.join(' ').toStdString());
        // Supplied anew for each case, because every round opens a new dialog that asks for the
        // feed folder again.
        services->dialogs.folderAnswers = {Feed};
        bool listed = false;
        QStringList said;
        // importGtfs does not return until its dialog closes, so the user's part is played by this
        // hook while the dialog is modal. It has to end with a click that closes the dialog, here
        // a successful import.
        services->desktop.whileModal = [&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("GTFS-JP 読み込み"));
            find<QPushButton>(d, "cmdFeedFolder")->click();
            auto* tree = find<QTreeWidget>(d, "treeTrips");
            QTreeWidgetItem* item = itemFor(tree, c.route, c.direction, c.trip);
            // An ASSERT inside the lambda leaves only the lambda. The flag set after it tells the
            // test outside whether the item was found.
            ASSERT_NE(item, nullptr);
            listed = true;
            // The item selected decides what is imported: the route's, a direction's or a single
            // trip's, matching which of --route, --direction and --trip the case gives to the
            // tool.
            tree->setCurrentItem(item);
            (c.perStop ? find<QRadioButton>(d, "optTicketsPerStop")
                       : find<QRadioButton>(d, "optTicketsShared"))
                ->setChecked(true);
            // The index is the order of the choices in the box: 0 refuses, 1 takes the lowest fare
            // and 2 the highest, as --conflicts does in toolArgs.
            find<QComboBox>(d, "cboConflicts")->setCurrentIndex(c.conflicts);
            find<QCheckBox>(d, "chkFullWidth")->setChecked(c.fullWidth);
            find<QCheckBox>(d, "chkAllowMissing")->setChecked(c.allowMissing);
            find<QPushButton>(d, "cmdImport")->click();
            // Read here because the message list belongs to the dialog, which the test cannot
            // reach after importGtfs returns.
            said << messages(d);
        };
        const std::optional<studio::ImportedDocument> got = studio::importGtfs(*program, nullptr);
        ASSERT_TRUE(listed);
        // The findings (fares left at 0 are listed) name the dialog's controls, not the tool's options.
        if (c.allowMissing) {
            EXPECT_FALSE(said.isEmpty());
        }
        EXPECT_FALSE(said.join('\n').contains(QStringLiteral("--"))) << said.join('\n').toStdString();
        ASSERT_TRUE(got.has_value()) << said.join('\n').toStdString();

        const QString out = services->dir.path() + QStringLiteral("/tool.hy3");
        // The same path serves every case, so the last result is removed first; otherwise a run
        // that wrote nothing could be compared with the previous case's file.
        QFile::remove(out);
        runTool(QStringList{QStringLiteral("gtfs"), Feed} + c.toolArgs + QStringList{out});
        // Stops the whole test when the tool failed, since its output could not be compared.
        if (HasFatalFailure()) return;

        // The dialog returns a document and not a file, so its fare rows are put through the .hy3
        // writer before the comparison with the tool's file.
        EXPECT_EQ(model::Hy3Format::write(got->doc.fareRows()), readAll(out));
        // The readings of translations.txt read the parts of the names they cover.
        const QString& reading = got->doc.stops.front().reading;
        // Only the two ends are checked: the words before and after the platform number have
        // readings, and what stands between them is left open.
        EXPECT_TRUE(reading.startsWith(QStringLiteral("かわさきえきにしぐち")) &&
                    reading.endsWith(QStringLiteral("ばんのりば")))
            << reading.toStdString();
        // Without a ride the suggestion is the bare route number. With one it is a full path in
        // the fare folder, as a later test checks.
        EXPECT_EQ(got->suggestedName,
                  c.route == QLatin1String("25000-1") ? QStringLiteral("56") : QStringLiteral("57"));
    }
}

TEST_F(RouteStudioGtfs, TheTripsOfADirectionAreListedByDeparture) {
    studio::GtfsImportDialog d(*program, nullptr);
    ASSERT_TRUE(d.openFeed(Feed));
    // An empty trip id asks for the direction's own item, whose children are the trips.
    QTreeWidgetItem* dir = itemFor(d.treeTrips, QStringLiteral("25000-1"), 1, QString());
    ASSERT_NE(dir, nullptr);
    ASSERT_EQ(dir->childCount(), 3);
    QStringList times;
    for (int k = 0; k < 3; ++k)
        times << dir->child(k)->text(1);
    // Compares the shown order with a sorted copy of the same texts, so the test need not know the
    // feed's times. Column 1 holds the departure.
    QStringList sorted = times;
    sorted.sort();
    EXPECT_EQ(times, sorted);
    // The import's default, the earliest trip, is the one selected at first.
    ASSERT_NE(d.treeTrips->currentItem(), nullptr);
    // Two levels up must be the first route, which also proves that the selected item is a trip
    // and not a route or a direction.
    EXPECT_EQ(d.treeTrips->currentItem()->parent()->parent(), d.treeTrips->topLevelItem(0));
    // Its departure equals that of the first child, which is the earliest because the trips are
    // listed in order.
    EXPECT_EQ(d.treeTrips->currentItem()->text(1), d.treeTrips->currentItem()->parent()->child(0)->text(1));
    EXPECT_TRUE(d.cmdImport->isEnabled());
}

TEST_F(RouteStudioGtfs, AFeedThatCannotBeReadIsSaidInTheDialog) {
    const QString empty = services->dir.path() + QStringLiteral("/empty");
    QDir().mkpath(empty);
    services->dialogs.folderAnswers = {empty};
    QStringList said;
    // Starts as true so that the last check fails if the hook never ran and nothing was looked at.
    bool importEnabled = true;
    services->desktop.whileModal = [&](QDialog& d) {
        find<QPushButton>(d, "cmdFeedFolder")->click();
        said << messages(d);
        importEnabled = find<QPushButton>(d, "cmdImport")->isEnabled();
        find<QPushButton>(d, "cmdImport")->click(); // disabled: does nothing
        // The dialog stays open after a feed it cannot read, so it has to be cancelled for
        // importGtfs to return, with no document.
        find<QPushButton>(d, "cmdCancel")->click();
    };
    EXPECT_FALSE(studio::importGtfs(*program, nullptr).has_value());
    ASSERT_FALSE(said.isEmpty());
    // An empty folder has none of the feed's files; the message must name one that is needed, not
    // just say that reading failed.
    EXPECT_TRUE(said.join('\n').contains(QStringLiteral("stops.txt"))) << said.join('\n').toStdString();
    EXPECT_FALSE(importEnabled);
}

TEST_F(RouteStudioGtfs, AnImportWithErrorsStaysInTheDialogWithTheFindings) {
    // A stop name code page 932 cannot hold: the import refuses, the dialog says why.
    const QString feed = services->dir.path() + QStringLiteral("/feed");
    QDir().mkpath(feed);
    // The whole feed is copied and one name changed, so that name is the one difference from the
    // feed that imports well elsewhere.
    for (const QString& f : QDir(Feed).entryList(QDir::Files))
        QFile::copy(Feed + QStringLiteral("/") + f, feed + QStringLiteral("/") + f);
    QByteArray stops = readAll(feed + QStringLiteral("/stops.txt"));
    // Replaced as UTF-8 bytes, the feed's encoding. The emoji has no code in page 932, so the name
    // can be read from the feed but not written to a fare file.
    stops.replace(QStringLiteral("川崎駅西口57番のりば").toUtf8(),
                  QStringLiteral("川崎駅西口😀57番のりば").toUtf8());
    {
        QFile f(feed + QStringLiteral("/stops.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(stops);
    }
    // Used without a modal loop: openFeed and importSelected are called directly, and the dialog
    // stays alive for its messages to be read afterwards.
    studio::GtfsImportDialog d(*program, nullptr);
    // Opening must succeed, because the bad name is a matter for the import and not for reading
    // the feed.
    ASSERT_TRUE(d.openFeed(feed));
    d.treeTrips->setCurrentItem(itemFor(d.treeTrips, QStringLiteral("25000-1"), -1, QString()));
    EXPECT_FALSE(d.importSelected().has_value());
    QStringList said;
    said << messages(d);
    EXPECT_TRUE(said.join('\n').contains(QStringLiteral("読み込みませんでした")))
        << said.join('\n').toStdString();
    // The finding must also name the feed's file, so that the person knows where to look.
    EXPECT_TRUE(said.join('\n').contains(QStringLiteral("stops.txt:")));
}

TEST_F(RouteStudioGtfs, TheRideOfTheTripIsWhatTheToolWrites) {
    const QString ride = services->dir.path() + QStringLiteral("/dialog.trip");
    services->dialogs.folderAnswers = {Feed};
    // The save dialog asks for the ride file during the import, so its answer has to be ready
    // before the import is clicked.
    services->dialogs.saveAnswers = {ride};
    QString numberShown;
    services->desktop.whileModal = [&](QDialog& d) {
        find<QPushButton>(d, "cmdFeedFolder")->click();
        auto* tree = find<QTreeWidget>(d, "treeTrips");
        tree->setCurrentItem(itemFor(tree, QStringLiteral("21000-0"), 0, QString()));
        // Read right after the selection, with nothing typed: the number is filled in from the
        // chosen route.
        numberShown = find<QLineEdit>(d, "txtRouteNumber")->text();
        find<QCheckBox>(d, "chkRide")->setChecked(true);
        find<QRadioButton>(d, "optSpeed10")->setChecked(true);
        find<QCheckBox>(d, "chkDwell")->setChecked(true);
        // Speed 10 and a dwell of 20 are given to the tool below as --speed 10 and --dwell 20; the
        // two sets of values must stay equal.
        find<QSpinBox>(d, "spnDwell")->setValue(20);
        find<QPushButton>(d, "cmdImport")->click();
    };
    ASSERT_TRUE(studio::importGtfs(*program, nullptr).has_value());
    EXPECT_EQ(numberShown, QStringLiteral("57"));
    EXPECT_EQ(services->dialogs.lastTitle, QStringLiteral("時刻表どおりに走る記録の保存"));

    const QString out = services->dir.path() + QStringLiteral("/57.hy3");
    const QString toolRide = services->dir.path() + QStringLiteral("/tool.trip");
    // The failure is passed on here, so the test ends if the tool did not run.
    ASSERT_NO_FATAL_FAILURE(
        runTool({QStringLiteral("gtfs"), Feed, QStringLiteral("--route"), QStringLiteral("21000-0"),
                 QStringLiteral("--direction"), QStringLiteral("0"), QStringLiteral("--ride"), toolRide,
                 QStringLiteral("--speed"), QStringLiteral("10"), QStringLiteral("--dwell"),
                 QStringLiteral("20"), out}));
    const QByteArray written = readAll(ride);
    // Checked apart from the comparison, because two files that are both missing would read as
    // equal.
    EXPECT_FALSE(written.isEmpty());
    EXPECT_EQ(written, readAll(toolRide));
}

TEST_F(RouteStudioGtfs, ARideNeedsARouteNumberAndASavedFile) {
    services->dialogs.folderAnswers = {Feed};
    QStringList said;
    services->desktop.whileModal = [&](QDialog& d) {
        find<QPushButton>(d, "cmdFeedFolder")->click();
        find<QCheckBox>(d, "chkRide")->setChecked(true);
        auto* number = find<QLineEdit>(d, "txtRouteNumber");
        auto* list = find<QListWidget>(d, "lstMessages");
        // Both are refused as route numbers: 012 for its leading zero and the empty text for
        // having no number. The dialog stays open after a refusal, so the attempts can follow one
        // another.
        for (const QString& n : {QStringLiteral("012"), QStringLiteral("")}) {
            number->setText(n);
            // QLineEdit::setText clears the modified flag, which typing would set. It is set by
            // hand so that the number counts as the person's own.
            number->setModified(true);
            find<QPushButton>(d, "cmdImport")->click();
            said << list->item(list->count() - 1)->text();
        }
        // The save dialog cancelled: no document, nothing written.
        number->setText(QStringLiteral("56"));
        // With missing fares allowed the import gets as far as the ride's save dialog, which is
        // the step meant to stop it here.
        find<QCheckBox>(d, "chkAllowMissing")->setChecked(true);
        find<QPushButton>(d, "cmdImport")->click();
        said << list->item(list->count() - 1)->text();
        find<QPushButton>(d, "cmdCancel")->click();
    };
    EXPECT_FALSE(studio::importGtfs(*program, nullptr).has_value());
    // Three attempts give three last messages; the size is asserted before they are read by index.
    ASSERT_EQ(said.size(), 3);
    EXPECT_TRUE(said[0].contains(QStringLiteral("「012」は使えません")));
    EXPECT_TRUE(said[1].contains(QStringLiteral("「」は使えません")));
    EXPECT_TRUE(said[2].contains(QStringLiteral("保存をやめた"))) << said[2].toStdString();
    // Looks for ride files of whatever name, as no attempt reached a chosen path.
    EXPECT_TRUE(QDir(services->dir.path()).entryList({QStringLiteral("*.trip")}, QDir::Files).isEmpty());
}

TEST_F(RouteStudioGtfs, ARideSpeaksTheRoutesAnnouncementsWhenTheyAreMade) {
    const QString announce = services->dir.path() + QStringLiteral("/announce");
    QDir().mkpath(announce);
    // Set before the dialog opens, so that it finds the announcement file made below and uses it
    // for the ride.
    program->optionValues().dataFolder.AnnounceDataFolder = announce;
    // The route and its announcements as the tool makes them.
    const QString out = fareDir + QStringLiteral("/57.hy3");
    // The order matters: the announcements are made from the fare file, so that file has to be
    // written first.
    runTool({QStringLiteral("gtfs"), Feed, QStringLiteral("--route"), QStringLiteral("21000-0"), out});
    runTool({QStringLiteral("announce"), out, announce});
    ASSERT_TRUE(QFileInfo::exists(announce + QStringLiteral("/57tp.csv")));
    const QString toolRide = services->dir.path() + QStringLiteral("/tool.trip");
    // The ride to compare with. Its own fare file goes to another folder, leaving the one in
    // fareDir alone, and no speed or dwell is given because the dialog is left at its defaults
    // too.
    runTool({QStringLiteral("gtfs"), Feed, QStringLiteral("--route"), QStringLiteral("21000-0"),
             QStringLiteral("--ride"), toolRide, QStringLiteral("--announcements"),
             announce + QStringLiteral("/57tp.csv"), services->dir.path() + QStringLiteral("/57.hy3")});

    const QString ride = services->dir.path() + QStringLiteral("/dialog.trip");
    services->dialogs.folderAnswers = {Feed};
    services->dialogs.saveAnswers = {ride};
    QStringList said;
    services->desktop.whileModal = [&](QDialog& d) {
        find<QPushButton>(d, "cmdFeedFolder")->click();
        auto* tree = find<QTreeWidget>(d, "treeTrips");
        tree->setCurrentItem(itemFor(tree, QStringLiteral("21000-0"), -1, QString()));
        find<QCheckBox>(d, "chkRide")->setChecked(true);
        find<QPushButton>(d, "cmdImport")->click();
        said << messages(d);
    };
    ASSERT_TRUE(studio::importGtfs(*program, nullptr).has_value());
    EXPECT_TRUE(said.join('\n').contains(QStringLiteral("（放送つき）"))) << said.join('\n').toStdString();
    const QByteArray written = readAll(ride);
    // Equal bytes alone would not show that announcements are in the ride, so one of the actions
    // that speaks them is looked for as well.
    EXPECT_TRUE(written.contains("announce next"));
    EXPECT_EQ(written, readAll(toolRide));
}

// 放送もひな形から作る: one import writes the announcements from the user's
// templates and the ride that speaks them, as the tool does in three runs.
TEST_F(RouteStudioGtfs, ARideWithAnnouncementsFromTheTemplatesIsOneImport) {
    const QString announce = services->dir.path() + QStringLiteral("/announce");
    QDir().mkpath(announce);
    program->optionValues().dataFolder.AnnounceDataFolder = announce;
    // The user's own templates, with {route} and a chime, so their use shows in the bytes.
    routetools::AnnouncementTemplates t = routetools::AnnouncementTemplates::defaults();
    // {route} becomes the number, so a line starts with 57系統、次は. The built-in wording would not
    // give that, which makes the user's template recognisable in the files and in the speech.
    t[routetools::AnnouncementKind::Next].text = QStringLiteral("{route}系統、次は{name}です。");
    t[routetools::AnnouncementKind::Next].chime = 2;
    const QString templates = routetools::templatesPath(announce);
    // Saved before the dialog opens, for it to read, and passed to the tool later from the same
    // path.
    routetools::saveTemplates(templates, t);

    const QString ride = services->dir.path() + QStringLiteral("/dialog.trip");
    services->dialogs.folderAnswers = {Feed};
    services->dialogs.saveAnswers = {ride};
    bool checkedAtFirst = false;
    QString line;
    QStringList said;
    services->desktop.whileModal = [&](QDialog& d) {
        find<QPushButton>(d, "cmdFeedFolder")->click();
        auto* tree = find<QTreeWidget>(d, "treeTrips");
        tree->setCurrentItem(itemFor(tree, QStringLiteral("21000-0"), -1, QString()));
        find<QCheckBox>(d, "chkRide")->setChecked(true);
        find<QRadioButton>(d, "optSpeed10")->setChecked(true);
        // On without a click, because no 57tp.csv exists yet. It is read before the import, which
        // creates that file.
        checkedAtFirst = find<QCheckBox>(d, "chkMakeAnnouncements")->isChecked();
        line = find<QLabel>(d, "lblAnnouncements")->text();
        find<QPushButton>(d, "cmdImport")->click();
        said << messages(d);
    };
    const std::optional<studio::ImportedDocument> got = studio::importGtfs(*program, nullptr);
    ASSERT_TRUE(got.has_value()) << said.join('\n').toStdString();
    EXPECT_TRUE(checkedAtFirst);
    EXPECT_TRUE(line.contains(QStringLiteral("まだありません"))) << line.toStdString();
    EXPECT_TRUE(said.join('\n').contains(QStringLiteral("（放送つき）"))) << said.join('\n').toStdString();
    EXPECT_TRUE(services->messages.shown.empty()); // nothing was there to write over
    // The first save goes where the ride's reset reads the route.
    EXPECT_EQ(got->suggestedName, fareDir + QStringLiteral("/57"));

    // The tool, in its order: the fare file, its announcements, the ride with them.
    const QString toolDir = services->dir.path() + QStringLiteral("/tool");
    QDir().mkpath(toolDir);
    const QString hy3 = toolDir + QStringLiteral("/57.hy3");
    const QString toolRide = services->dir.path() + QStringLiteral("/tool.trip");
    // The tool works in a folder of its own, so its files cannot overwrite the dialog's and the
    // two sets can be compared.
    runTool({QStringLiteral("gtfs"), Feed, QStringLiteral("--route"), QStringLiteral("21000-0"), hy3});
    runTool({QStringLiteral("announce"), hy3, QStringLiteral("--templates"), templates, toolDir});
    runTool({QStringLiteral("gtfs"), Feed, QStringLiteral("--route"), QStringLiteral("21000-0"),
             QStringLiteral("--ride"), toolRide, QStringLiteral("--speed"), QStringLiteral("10"),
             QStringLiteral("--announcements"), toolDir + QStringLiteral("/57tp.csv"), hy3});
    const QByteArray made = readAll(announce + QStringLiteral("/57tp.csv"));
    EXPECT_FALSE(made.isEmpty());
    EXPECT_EQ(made, readAll(toolDir + QStringLiteral("/57tp.csv")));
    const QByteArray written = readAll(ride);
    EXPECT_TRUE(written.contains("announce next"));
    EXPECT_EQ(written, readAll(toolRide));
    // The templates file is the user's, as it was.
    EXPECT_EQ(routetools::loadTemplates(templates).templates, t);

    // Saved where the reset finds it, the ride steps once a stop and says each stop's line.
    writeRoute(QStringLiteral("57"), got->doc.fareRows());
    windows::TripPlayer& player = program->player();
    FakeClock& clock = services->clock;
    // Plays the waits without waiting: the fake clock jumps to the time due. With mono at 1000 and
    // due at 4500 the wall clock moves on by 3500 ms and mono becomes 4500, so both stay in step.
    // A time already past changes nothing, which keeps the clock from going back.
    player.setWaitHook([&](double due) {
        if (due <= clock.mono) return;
        clock.current = clock.current.addMSecs(static_cast<qint64>(due - clock.mono));
        clock.mono = due;
    });
    // The feed's long names would scroll until the next name, with the next
    // actions run inside: each is stopped at once, so every action is seen alone.
    elements::ChimeiCtl_DX* name = program->form1()->ChimeiCtl;
    name->setScrollIterationHook([&] { name->stopScrolling(); });
    // After every action: the row on show and how many lines saying the next
    // stop were spoken. Once a stop, each such line steps the display, and
    // nothing else does.
    auto nextLines = [&] {
        // Counts from the start of the speech list on every call, so the result is a running total
        // and not the lines of the last action.
        int n = 0;
        for (const QString& spoken : services->speech.spoken)
            n += spoken.contains(QStringLiteral("次は")) ? 1 : 0;
        return n;
    };
    std::vector<std::pair<int, int>> seen, expected;
    player.onActionDone = [&](size_t) {
        // Recorded only once route 57 is loaded, since before the ride's reset the current row
        // belongs to another state of the console.
        if (data().RouteNumber == QStringLiteral("57")) seen.emplace_back(data().CurrentRow, nextLines());
    };
    ASSERT_TRUE(player.play(ride, false)) << services->messages.lastText().toStdString();
    // The ride moves on through the event loop. The limit on turns makes a ride that never ends
    // fail at the next assertion instead of hanging the test.
    for (int turns = 0; player.active() && turns < 100000; ++turns)
        QCoreApplication::processEvents();
    ASSERT_FALSE(player.active());
    const int stops = got->doc.rowCount();
    // More than two stops are needed for one to lie between the first and the terminal, or the
    // last count would prove nothing.
    ASSERT_GT(stops, 2);
    ASSERT_FALSE(seen.empty());
    // Builds the expected list from the spoken counts: after 3 next-stop lines the row must be 3.
    // A line without a step, a step without a line or a double step makes the pairs differ.
    for (const auto& [row, lines] : seen)
        expected.emplace_back(lines, lines);
    EXPECT_EQ(seen, expected);
    // The first stop needs no step, so a ride with 10 stops ends on row 9 after 9 lines.
    EXPECT_EQ(seen.back(), std::make_pair(stops - 1, stops - 1));
    int routeLines = 0;
    for (const QString& spoken : services->speech.spoken)
        routeLines += spoken.contains(QStringLiteral("57系統、次は")) ? 1 : 0;
    // The terminal has its own template, which also says 次は but lacks the user's 系統 wording. With
    // 10 stops, 9 lines contain 次は and 8 of them start as the user wrote.
    EXPECT_EQ(routeLines, stops - 2); // the user's template, for every stop but the first and the terminal
}

TEST_F(RouteStudioGtfs, AnAnnouncementFileThereIsUsedAndWrittenOverOnlyWhenAsked) {
    const QString announce = services->dir.path() + QStringLiteral("/announce");
    QDir().mkpath(announce);
    program->optionValues().dataFolder.AnnounceDataFolder = announce;
    const QString file = announce + QStringLiteral("/57tp.csv");
    const QByteArray own = "own,1,0\r\n";
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(own);
    }
    // Built after the file is written, so the dialog meets an announcement file for route 57 from
    // the start.
    studio::GtfsImportDialog d(*program, nullptr);
    ASSERT_TRUE(d.openFeed(Feed));
    d.treeTrips->setCurrentItem(itemFor(d.treeTrips, QStringLiteral("21000-0"), -1, QString()));
    // The announcement box matters only for a ride, so the ride is switched on before its state is
    // checked.
    d.chkRide->setChecked(true);
    // The file there is the one used, and the dialog says so.
    EXPECT_FALSE(d.chkMakeAnnouncements->isChecked());
    EXPECT_TRUE(d.lblAnnouncements->text().contains(QStringLiteral("があります")))
        << d.lblAnnouncements->text().toStdString();
    // Another route number without a file checks the box; back at 57 it is unchecked again.
    d.txtRouteNumber->setText(QStringLiteral("58"));
    // The box follows the files on disk with each new number, as long as the person has not set
    // it.
    EXPECT_TRUE(d.chkMakeAnnouncements->isChecked());
    d.txtRouteNumber->setText(QStringLiteral("57"));
    EXPECT_FALSE(d.chkMakeAnnouncements->isChecked());

    // Checked by the person: asked first; いいえ writes nothing at all.
    d.chkMakeAnnouncements->setChecked(true);
    const QString ride = services->dir.path() + QStringLiteral("/57.trip");
    services->messages.setNextAnswer(platform::mb::No);
    // A path is ready for the ride's save dialog, so a missing ride below is due to the いいえ and
    // not to a cancelled save.
    services->dialogs.saveAnswers = {ride};
    EXPECT_FALSE(d.importSelected().has_value());
    ASSERT_EQ(services->messages.shown.size(), 1u);
    // The flags also carry other settings, so the button part is masked out before it is compared.
    EXPECT_EQ(services->messages.shown[0].flags & platform::mb::ButtonsMask, platform::mb::YesNo);
    EXPECT_TRUE(services->messages.shown[0].text.contains(QStringLiteral("57tp.csv")));
    EXPECT_EQ(readAll(file), own);
    EXPECT_FALSE(QFileInfo::exists(ride));
    EXPECT_TRUE(
        d.lstMessages->item(d.lstMessages->count() - 1)->text().contains(QStringLiteral("上書きしない")));
    // はい: the file is made from the templates and the ride speaks it.
    services->messages.setNextAnswer(platform::mb::Yes);
    // Supplied again for the second attempt, which must succeed on the same dialog after the
    // refusal.
    services->dialogs.saveAnswers = {ride};
    ASSERT_TRUE(d.importSelected().has_value());
    const QByteArray made = readAll(file);
    // Has to be checked too, because the old file also contains ",1," and would pass the next test
    // unchanged.
    EXPECT_NE(made, own);
    EXPECT_TRUE(made.contains(",1,")) << made.toStdString(); // lines that step the display
    EXPECT_TRUE(readAll(ride).contains("announce next"));
}

TEST_F(RouteStudioGtfs, TheFirstSaveAfterARideGoesWhereTheRideReadsTheRoute) {
    // The editor is opened first, as the import is started from its own action and the document
    // ends up in it.
    windows::RouteEditor& editor = program->showRouteEditor();
    const QString ride = services->dir.path() + QStringLiteral("/57.trip");
    services->dialogs.folderAnswers = {Feed};
    services->dialogs.saveAnswers = {ride};
    services->desktop.whileModal = [&](QDialog& d) {
        find<QPushButton>(d, "cmdFeedFolder")->click();
        auto* tree = find<QTreeWidget>(d, "treeTrips");
        tree->setCurrentItem(itemFor(tree, QStringLiteral("21000-0"), -1, QString()));
        find<QCheckBox>(d, "chkRide")->setChecked(true);
        find<QPushButton>(d, "cmdImport")->click();
    };
    editor.findChild<QAction*>(QStringLiteral("actionImportGtfs"))->trigger();
    // Cleared so that the import's steps are not played on some later dialog whose controls have
    // other names.
    services->desktop.whileModal = nullptr;
    // The ride has to be there first, because it is what makes the first save go to the fare
    // folder.
    ASSERT_TRUE(QFileInfo::exists(ride));
    const QString hy3 = fareDir + QStringLiteral("/57.hy3");
    services->dialogs.saveAnswers = {hy3};
    ASSERT_TRUE(editor.save());
    // The save dialog must start at the full path with the extension, and its title must show that
    // path in the platform's own separators.
    EXPECT_EQ(services->dialogs.lastInitial, hy3);
    EXPECT_TRUE(services->dialogs.lastTitle.contains(QDir::toNativeSeparators(hy3)))
        << services->dialogs.lastTitle.toStdString();
    // Compared with the editor's document as it is now, so this shows both that the file was
    // written and that it holds the imported rows.
    EXPECT_EQ(readAll(hy3), model::Hy3Format::write(editor.document().fareRows()));
}

TEST_F(RouteStudioGtfs, AnnouncementsAreNotWrittenWhenTheRideIsNot) {
    const QString announce = services->dir.path() + QStringLiteral("/announce");
    QDir().mkpath(announce);
    program->optionValues().dataFolder.AnnounceDataFolder = announce;
    studio::GtfsImportDialog d(*program, nullptr);
    ASSERT_TRUE(d.openFeed(Feed));
    d.treeTrips->setCurrentItem(itemFor(d.treeTrips, QStringLiteral("21000-0"), -1, QString()));
    d.chkRide->setChecked(true);
    // Asserted before the save is cancelled; with the box off, the missing announcement file would
    // prove nothing.
    ASSERT_TRUE(d.chkMakeAnnouncements->isChecked());
    // The ride's save dialog cancelled: neither the ride nor its announcements.
    services->dialogs.saveAnswers.clear();
    EXPECT_FALSE(d.importSelected().has_value());
    EXPECT_FALSE(QFileInfo::exists(announce + QStringLiteral("/57tp.csv")));
    // The readings file belongs to the announcements and must be held back with them, though it
    // goes to another folder.
    EXPECT_FALSE(QFileInfo::exists(fareDir + QStringLiteral("/57yomi.csv")));
    // Without an announcement folder the box is off and says why.
    program->optionValues().dataFolder.AnnounceDataFolder.clear();
    // A second dialog, because the option is cleared only after the first was built.
    studio::GtfsImportDialog none(*program, nullptr);
    ASSERT_TRUE(none.openFeed(Feed));
    none.chkRide->setChecked(true);
    EXPECT_FALSE(none.chkMakeAnnouncements->isChecked());
    // Disabled as well as unchecked: without a folder there is nowhere to write, so the person
    // cannot turn it on either.
    EXPECT_FALSE(none.chkMakeAnnouncements->isEnabled());
    EXPECT_TRUE(
        none.lblAnnouncements->text().contains(QStringLiteral("放送用データフォルダが決まっていない")));
}

TEST_F(RouteStudioGtfs, ARouteNumberWhoseFareFileIsThereAlreadyIsSaidBeforeTheImport) {
    // Two blank rows are enough, since it is the presence of the file that matters here and not
    // its fares.
    writeRoute(QStringLiteral("57"), {model::FareRow{}, model::FareRow{}});
    services->dialogs.folderAnswers = {Feed};
    QString withFile, withoutFile;
    services->desktop.whileModal = [&](QDialog& d) {
        find<QPushButton>(d, "cmdFeedFolder")->click();
        auto* tree = find<QTreeWidget>(d, "treeTrips");
        tree->setCurrentItem(itemFor(tree, QStringLiteral("21000-0"), 0, QString()));
        find<QCheckBox>(d, "chkRide")->setChecked(true);
        auto* number = find<QLineEdit>(d, "txtRouteNumber");
        // Both numbers are tried in the one open dialog, so the label has to change with the text
        // and the notice for 57 must be gone at 58.
        number->setText(QStringLiteral("57"));
        withFile = find<QLabel>(d, "lblAnnouncements")->text();
        number->setText(QStringLiteral("58"));
        withoutFile = find<QLabel>(d, "lblAnnouncements")->text();
        find<QPushButton>(d, "cmdCancel")->click();
    };
    // The notice is given while choosing. Nothing is imported, and the cancelled dialog returns no
    // document.
    EXPECT_FALSE(studio::importGtfs(*program, nullptr).has_value());
    EXPECT_TRUE(withFile.contains(QStringLiteral("系統 57 の運賃データ（57.hy3）はもうあります")))
        << withFile.toStdString();
    EXPECT_FALSE(withoutFile.contains(QStringLiteral("はもうあります"))) << withoutFile.toStdString();
}
