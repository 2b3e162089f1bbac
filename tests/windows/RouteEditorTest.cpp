// 路線データ編集: a route typed by keyboard and saved, undo and redo through
// the window, a spreadsheet's cells pasted in, saves refused without harm,
// the question before changes are lost, the checks jumping to their cell and
// a sample route opened and saved byte for byte.
#include "windows/RouteEditor.h"
#include "ProgramFixture.h"
#include "model/Hy3Format.h"
#include "routetools/Readings.h"
#include "routetools/RouteCsv.h"
#include "windows/PanelMenu.h"
#include "windows/RouteEditorModel.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QUndoStack>

using namespace testing_support;
using windows::RouteEditor;
using windows::RouteEditorModel;

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

} // namespace

class RouteEditorTest : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        editor = &program->showRouteEditor();
        editor->activateWindow();
        (void)QTest::qWaitForWindowActive(editor, 2000);
        QCoreApplication::processEvents();
    }
    // Where the keys go: the cell's text box while one is typed in, else the view.
    QWidget* keyTarget() {
        QWidget* w = QApplication::focusWidget();
        if (!w || w->window() != editor) w = editor->focusWidget();
        return w ? w : editor->stopTable();
    }
    void type(const QString& text) {
        for (QChar ch : text)
            QTest::keyClick(keyTarget(), ch.toLatin1() ? ch.toLatin1() : char(0));
    }
    // Unicode text goes in as the text of key events (an input method's commit).
    void typeText(const QString& text) {
        for (QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(keyTarget(), &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(keyTarget(), &release);
        }
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(keyTarget(), k, mods);
        QCoreApplication::processEvents();
    }
    QString cellText(int row, int documentColumn) {
        return editor->tableModel()
            .index(row, RouteEditorModel::tableColumn(documentColumn))
            .data(Qt::DisplayRole)
            .toString();
    }
    QString path(const QString& name) { return fareDir + QStringLiteral("/") + name; }
    // A small route written by the same code that reads it.
    void writeSample(const QString& name) {
        std::vector<model::FareRow> rows(3);
        const char16_t* names[] = {u"中央駅前", u"市役所前", u"北部車庫"};
        for (int i = 0; i < 3; ++i) {
            rows[size_t(i)].Name = QString::fromUtf16(names[i]);
            rows[size_t(i)].TicketNumber = int16_t(i + 1);
            for (int c = 0; c <= i; ++c)
                rows[size_t(i)].Data[size_t(c)] = int16_t(170 + 60 * (i - c));
        }
        writeFile(name, model::Hy3Format::write(rows));
    }

    RouteEditor* editor = nullptr;
};

TEST_F(RouteEditorTest, TheConsoleMenuAndTheCommandLineOpenTheEditor) {
    editor->hide();
    auto* menu = ctl().findChild<windows::ConsoleMenu*>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->routeEditorAction()->text(), QStringLiteral("路線データ編集…"));
    menu->routeEditorAction()->trigger();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(program->routeEditor(), editor);

    writeSample(QStringLiteral("12.hy3"));
    EXPECT_FALSE(windows::openEditorFromArguments(*program, {QStringLiteral("MFD-3010")}));
    EXPECT_TRUE(windows::openEditorFromArguments(
        *program, {QStringLiteral("MFD-3010"), QStringLiteral("--edit"), path(QStringLiteral("12.hy3"))}));
    EXPECT_EQ(editor->document().rowCount(), 3);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("12.hy3 - 路線データ編集"));
    // A file not made yet: an empty route that saves under that name.
    EXPECT_TRUE(windows::openEditorFromArguments(
        *program, {QStringLiteral("MFD-3010"), QStringLiteral("--edit"), path(QStringLiteral("40.hy3"))}));
    EXPECT_EQ(editor->document().rowCount(), 1);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("40.hy3 - 路線データ編集"));
    ASSERT_TRUE(editor->pushEdit(model::edits::setName(editor->document(), 0, QStringLiteral("中央駅前"))));
    EXPECT_TRUE(editor->save());
    EXPECT_EQ(model::Hy3Format::parse(readAll(path(QStringLiteral("40.hy3"))), 301).records.size(), 1u);
}

TEST_F(RouteEditorTest, AThreeStopRouteTypedByKeyboardIsSavedAsAFareFile) {
    const QString out = path(QStringLiteral("7.hy3"));
    services->dialogs.saveAnswers.push_back(out);
    // Name, reading, ticket and the fares, Tab between cells, Ctrl+Enter for the next stop.
    typeText(QStringLiteral("中央駅前"));
    key(Qt::Key_Tab);
    typeText(QStringLiteral("ちゅうおうえきまえ"));
    key(Qt::Key_Tab);
    type(QStringLiteral("1"));
    key(Qt::Key_Tab);
    type(QStringLiteral("170"));
    key(Qt::Key_Return, Qt::ControlModifier);
    typeText(QStringLiteral("市役所前"));
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    type(QStringLiteral("2"));
    key(Qt::Key_Tab);
    type(QStringLiteral("230"));
    key(Qt::Key_Tab);
    type(QStringLiteral("170"));
    key(Qt::Key_Return, Qt::ControlModifier);
    typeText(QStringLiteral("北部車庫"));
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    type(QStringLiteral("3"));
    key(Qt::Key_Tab);
    type(QStringLiteral("290"));
    key(Qt::Key_Tab);
    type(QStringLiteral("230"));
    key(Qt::Key_Tab);
    typeText(QStringLiteral("１７０")); // full-width digits count as digits
    EXPECT_TRUE(editor->windowTitle().startsWith(QLatin1Char('*')));
    key(Qt::Key_S, Qt::ControlModifier);

    ASSERT_TRUE(QFile::exists(out)) << messageTexts().size();
    const model::Hy3Contents read = model::Hy3Format::parse(readAll(out), 301);
    ASSERT_EQ(read.count, 3);
    ASSERT_EQ(read.records.size(), 3u);
    const char16_t* names[] = {u"中央駅前", u"市役所前", u"北部車庫"};
    const std::vector<std::vector<int>> fares = {{170}, {230, 170}, {290, 230, 170}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read.records[i].Name, QString::fromUtf16(names[i]));
        EXPECT_EQ(read.records[i].TicketNumber, int(i + 1));
        for (size_t c = 0; c < 30; ++c)
            EXPECT_EQ(read.records[i].Data[c], c < fares[i].size() ? fares[i][c] : 0) << c;
    }
    // The reading went beside it; the title lost its mark.
    const QByteArray yomi = readAll(routetools::readingsPath(out));
    EXPECT_TRUE(QString::fromUtf8(yomi).contains(QStringLiteral("中央駅前,")));
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("7.hy3 - 路線データ編集"));
    EXPECT_FALSE(editor->isModified());
}

TEST_F(RouteEditorTest, UndoAndRedoThroughTheEditMenu) {
    writeSample(QStringLiteral("3.hy3"));
    ASSERT_TRUE(editor->openFile(path(QStringLiteral("3.hy3"))));
    auto* undo = editor->findChild<QAction*>(QStringLiteral("actionUndo"));
    auto* redo = editor->findChild<QAction*>(QStringLiteral("actionRedo"));
    ASSERT_TRUE(undo && redo);
    EXPECT_FALSE(undo->isEnabled());

    editor->goToCell(1, 1);
    key(Qt::Key_4);
    key(Qt::Key_0);
    key(Qt::Key_0);
    key(Qt::Key_Return);
    EXPECT_EQ(cellText(1, 1), QStringLiteral("400"));
    editor->goToCell(2, -1);
    editor->findChild<QAction*>(QStringLiteral("actionRemoveStops"))->trigger();
    EXPECT_EQ(editor->document().rowCount(), 2);
    EXPECT_TRUE(undo->text().contains(editor->undoStack().text(editor->undoStack().index() - 1)));

    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor->document().rowCount(), 3);
    EXPECT_EQ(cellText(2, -1), QStringLiteral("北部車庫"));
    undo->trigger();
    EXPECT_EQ(cellText(1, 1), QStringLiteral("230"));
    EXPECT_FALSE(editor->isModified());
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(cellText(1, 1), QStringLiteral("400"));
    redo->trigger();
    EXPECT_EQ(editor->document().rowCount(), 2);
    EXPECT_TRUE(editor->isModified());
}

TEST_F(RouteEditorTest, StopsAreAddedMovedDuplicatedAndFaresFilled) {
    writeSample(QStringLiteral("3.hy3"));
    ASSERT_TRUE(editor->openFile(path(QStringLiteral("3.hy3"))));
    editor->goToCell(0, -1);
    editor->moveDown();
    EXPECT_EQ(editor->document().stops[1].name, QStringLiteral("中央駅前"));
    EXPECT_EQ(editor->currentRow(), 1);
    editor->moveUp();
    editor->duplicateStop();
    ASSERT_EQ(editor->document().rowCount(), 4);
    EXPECT_EQ(editor->document().stops[1], editor->document().stops[0]);
    editor->addStop();
    EXPECT_EQ(editor->document().rowCount(), 5);
    EXPECT_EQ(editor->currentRow(), 2);

    // A flat fare over the selected cells, through the dialog.
    editor->goToCell(0, 1);
    editor->stopTable()->selectionModel()->select(
        QItemSelection(editor->tableModel().index(0, RouteEditorModel::tableColumn(1)),
                       editor->tableModel().index(4, RouteEditorModel::tableColumn(2))),
        QItemSelectionModel::ClearAndSelect);
    services->desktop.whileModal = [](QDialog& d) {
        d.findChild<QWidget*>(QStringLiteral("fillFare"))->setProperty("value", 210);
        d.accept();
    };
    editor->fillPattern();
    for (int r = 0; r < 5; ++r)
        for (int c = 1; c <= 2; ++c)
            EXPECT_EQ(editor->document().stops[size_t(r)].data[size_t(c - 1)], 210) << r << "," << c;
    EXPECT_EQ(editor->document().stops[0].data[2], 0);
    editor->undoStack().undo();
    EXPECT_EQ(editor->document().stops[2].data[0], 0);
    EXPECT_EQ(editor->document().stops[4].data[0], 290);

    // Fares by stops travelled on fare 1, and a row copied: the other two ways of the dialog.
    auto select = [&](int row, int rows, int column, int columns) {
        editor->goToCell(row, column);
        editor->stopTable()->selectionModel()->select(
            QItemSelection(editor->tableModel().index(row, RouteEditorModel::tableColumn(column)),
                           editor->tableModel().index(row + rows - 1,
                                                      RouteEditorModel::tableColumn(column + columns - 1))),
            QItemSelectionModel::ClearAndSelect);
    };
    // The dialog names the cells it fills: a single column as one number, not 「1〜1」.
    QString where;
    select(0, 5, 1, 1);
    services->desktop.whileModal = [&where](QDialog& d) {
        where = d.findChild<QLabel*>(QStringLiteral("fillRange"))->text();
        d.findChild<QWidget*>(QStringLiteral("fillKind"))->setProperty("currentIndex", 1);
        d.findChild<QWidget*>(QStringLiteral("fillBase"))->setProperty("value", 150);
        d.findChild<QWidget*>(QStringLiteral("fillStep"))->setProperty("value", 20);
        d.findChild<QWidget*>(QStringLiteral("fillEvery"))->setProperty("value", 1);
        d.accept();
    };
    editor->fillPattern();
    // Ticket 1 is issued at the first stop: 150 there, 20 more a stop.
    std::vector<int> column1;
    for (const model::RouteStop& stop : editor->document().stops)
        column1.push_back(stop.data[0]);
    EXPECT_EQ(column1, (std::vector<int>{150, 170, 190, 210, 230}));
    EXPECT_EQ(where, QStringLiteral("1〜5 行目、列 1"));
    select(3, 2, 1, 2);
    services->desktop.whileModal = [&where](QDialog& d) {
        where = d.findChild<QLabel*>(QStringLiteral("fillRange"))->text();
        d.findChild<QWidget*>(QStringLiteral("fillKind"))->setProperty("currentIndex", 2);
        d.findChild<QWidget*>(QStringLiteral("fillFrom"))->setProperty("value", 1);
        d.accept();
    };
    editor->fillPattern();
    EXPECT_EQ(editor->document().stops[3].data, editor->document().stops[0].data);
    EXPECT_EQ(editor->document().stops[4].data, editor->document().stops[0].data);
    EXPECT_EQ(where, QStringLiteral("4〜5 行目、列 1〜2"));
    // A cancelled dialog changes nothing.
    const model::RouteDocument before = editor->document();
    services->desktop.whileModal = [](QDialog& d) { d.reject(); };
    editor->fillPattern();
    EXPECT_EQ(editor->document(), before);

    // Cut: the cells go to the clipboard and become 0.
    select(0, 1, 1, 1);
    key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(services->desktop.clipboardText().trimmed(), QStringLiteral("150"));
    EXPECT_EQ(editor->document().stops[0].data[0], 0);
}

TEST_F(RouteEditorTest, ASpreadsheetsCellsPasteInAndCopyOut) {
    editor->goToCell(0, -1);
    // Three stops as a spreadsheet copies them: name, reading, ticket, fares; CR LF, a last line break.
    services->desktop.setClipboardText(QStringLiteral("中央駅前\tちゅうおう\t1\t170\r\n"
                                                      "市役所前\t\t2\t230\t170\r\n"
                                                      "北部車庫\t\t3\t-1\t230\t170\r\n"));
    key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(editor->document().rowCount(), 3);
    EXPECT_EQ(editor->document().stops[0].name, QStringLiteral("中央駅前"));
    EXPECT_EQ(editor->document().stops[0].reading, QStringLiteral("ちゅうおう"));
    EXPECT_EQ(editor->document().stops[2].ticket, 3);
    EXPECT_EQ(editor->document().stops[1].data[1], 170);
    // The marker −1 shows as such, and greyed.
    EXPECT_EQ(cellText(2, 1), QStringLiteral("×"));
    EXPECT_TRUE(editor->tableModel()
                    .index(2, RouteEditorModel::tableColumn(1))
                    .data(Qt::ToolTipRole)
                    .toString()
                    .contains(QStringLiteral("−1")));

    // Fares copied out are the fares, one paste undoes as one step.
    editor->goToCell(1, 1);
    editor->stopTable()->selectionModel()->select(
        QItemSelection(editor->tableModel().index(1, RouteEditorModel::tableColumn(1)),
                       editor->tableModel().index(2, RouteEditorModel::tableColumn(2))),
        QItemSelectionModel::ClearAndSelect);
    editor->copy();
    const QString copied = services->desktop.clipboardText();
    EXPECT_TRUE(copied.startsWith(QStringLiteral("230\t170"))) << copied.toStdString();
    editor->undoStack().undo();
    EXPECT_EQ(editor->document().rowCount(), 1);
    EXPECT_TRUE(editor->document().stops[0].name.isEmpty());

    // Text where a number goes refuses the whole paste, saying where.
    services->messages.shown.clear();
    editor->goToCell(0, 1);
    services->desktop.setClipboardText(QStringLiteral("170\t2x0\n"));
    editor->paste();
    EXPECT_EQ(editor->document().stops[0].data[0], 0);
    ASSERT_EQ(services->messages.shown.size(), 1u);
}

TEST_F(RouteEditorTest, ASaveTheFareFileCannotHoldLeavesTheOldFileIntact) {
    writeSample(QStringLiteral("3.hy3"));
    const QByteArray before = readAll(path(QStringLiteral("3.hy3")));
    ASSERT_TRUE(editor->openFile(path(QStringLiteral("3.hy3"))));
    ASSERT_TRUE(editor->pushEdit(model::edits::setName(editor->document(), 1, QString(40000, QChar(u'駅')))));
    services->messages.shown.clear();
    EXPECT_FALSE(editor->save());
    EXPECT_EQ(readAll(path(QStringLiteral("3.hy3"))), before);
    ASSERT_EQ(services->messages.shown.size(), 1u);
    EXPECT_TRUE(services->messages.shown[0].text.contains(QStringLiteral("2 番目の停留所")));
    EXPECT_TRUE(editor->isModified());
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(fareDir).entryList(QDir::Files), QStringList{QStringLiteral("3.hy3")});

    // A character code page 932 cannot hold would come back as '?': refused too.
    editor->undoStack().undo();
    ASSERT_TRUE(editor->pushEdit(model::edits::setName(editor->document(), 0, QStringLiteral("駅😀"))));
    EXPECT_FALSE(editor->save());
    EXPECT_EQ(readAll(path(QStringLiteral("3.hy3"))), before);
    EXPECT_EQ(editor->currentRow(), 0);
}

TEST_F(RouteEditorTest, UnsavedChangesAreAskedAboutBeforeTheyAreLost) {
    writeSample(QStringLiteral("3.hy3"));
    ASSERT_TRUE(editor->openFile(path(QStringLiteral("3.hy3"))));
    const QByteArray before = readAll(path(QStringLiteral("3.hy3")));
    ASSERT_TRUE(editor->pushEdit(model::edits::setTicket(editor->document(), 0, 5)));
    services->messages.shown.clear();

    // Cancel: nothing happens.
    services->messages.setNextAnswer(platform::mb::Cancel);
    EXPECT_FALSE(editor->newDocument());
    EXPECT_EQ(editor->document().stops[0].ticket, 5);
    ASSERT_EQ(services->messages.shown.size(), 1u);
    EXPECT_EQ(services->messages.shown[0].text, QStringLiteral("「3.hy3」への変更を保存しますか？"));
    EXPECT_EQ(services->messages.shown[0].flags & platform::mb::ButtonsMask, platform::mb::YesNoCancel);
    // The window's close asks the same; cancelled, it stays.
    services->messages.setNextAnswer(platform::mb::Cancel);
    EXPECT_FALSE(editor->close());
    EXPECT_TRUE(editor->isVisible());
    // The program's end asks too, after its own question; cancelled, the program stays.
    services->messages.shown.clear();
    services->messages.setNextAnswer(platform::mb::Yes);
    services->messages.setNextAnswer(platform::mb::Cancel);
    EXPECT_FALSE(ctl().Form_QueryUnload());
    ASSERT_EQ(services->messages.shown.size(), 2u);
    EXPECT_EQ(services->messages.shown[0].text, QStringLiteral("ミルタスを終了しますか？"));
    EXPECT_EQ(services->messages.shown[1].text, QStringLiteral("「3.hy3」への変更を保存しますか？"));
    EXPECT_TRUE(ctl().isVisible());
    EXPECT_EQ(readAll(path(QStringLiteral("3.hy3"))), before);

    // Yes saves, then opens the other file.
    writeSample(QStringLiteral("4.hy3"));
    services->messages.setNextAnswer(platform::mb::Yes);
    EXPECT_TRUE(editor->openFile(path(QStringLiteral("4.hy3"))));
    EXPECT_EQ(model::Hy3Format::parse(readAll(path(QStringLiteral("3.hy3"))), 301).records[0].TicketNumber,
              5);
    EXPECT_EQ(editor->filePath(), QFileInfo(path(QStringLiteral("4.hy3"))).absoluteFilePath());

    // No gives the changes up.
    ASSERT_TRUE(editor->pushEdit(model::edits::setTicket(editor->document(), 0, 9)));
    services->messages.setNextAnswer(platform::mb::No);
    EXPECT_TRUE(editor->newDocument());
    EXPECT_EQ(model::Hy3Format::parse(readAll(path(QStringLiteral("4.hy3"))), 301).records[0].TicketNumber,
              1);
    EXPECT_FALSE(editor->isModified());
}

TEST_F(RouteEditorTest, AFindingJumpsToItsCell) {
    writeSample(QStringLiteral("3.hy3"));
    ASSERT_TRUE(editor->openFile(path(QStringLiteral("3.hy3"))));
    // A ticket outside 0..30 on the third stop.
    ASSERT_TRUE(editor->pushEdit(model::edits::setTicket(editor->document(), 2, 31)));
    editor->goToCell(0, 5);
    QCoreApplication::processEvents(); // the checks refresh once the edit's events have run
    QListWidget* list = editor->checksList();
    int found = -1;
    for (int i = 0; i < int(editor->findings().size()); ++i)
        if (editor->findings()[size_t(i)].row == 2 && editor->findings()[size_t(i)].column == 0) found = i;
    ASSERT_GE(found, 0) << list->count();
    ASSERT_EQ(list->count(), int(editor->findings().size()));
    list->setFocus();
    list->setCurrentRow(found);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(editor->currentRow(), 2);
    EXPECT_EQ(editor->currentColumn(), 0);
    EXPECT_TRUE(editor->stopTable()->hasFocus() || QApplication::focusWidget() == nullptr);
}

TEST_F(RouteEditorTest, ASampleRouteOpensAndSavesByteForByte) {
    int checked = 0;
    QDirIterator it(QStringLiteral(SAMPLES_BUILD_DIR), {QStringLiteral("*.hy3")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString sample = it.next();
        SCOPED_TRACE(sample.toStdString());
        const QString copy = path(QFileInfo(sample).fileName());
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(sample, copy));
        ASSERT_TRUE(editor->openFile(copy));
        // The late-night preview changes what is shown, never the data.
        editor->setLateNightPreview(true);
        ASSERT_TRUE(editor->save());
        editor->setLateNightPreview(false);
        EXPECT_EQ(readAll(copy), readAll(sample));
        ++checked;
    }
    EXPECT_GE(checked, 3);
}

TEST_F(RouteEditorTest, EveryControlHasAnUnsharedNameAndAnAccessibleName) {
    QSet<QString> names;
    int controls = 0;
    for (QWidget* w : editor->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractItemView*>(w) ||
                             qobject_cast<QLineEdit*>(w);
        // Qt's own parts inside a view (its corner button, its headers' pieces) are the view's.
        if (!control || qobject_cast<QAbstractItemView*>(w->parentWidget()) ||
            (w->parentWidget() && qobject_cast<QAbstractItemView*>(w->parentWidget()->parentWidget())))
            continue;
        ++controls;
        EXPECT_FALSE(w->objectName().isEmpty()) << w->metaObject()->className();
        EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
        EXPECT_FALSE(names.contains(w->objectName())) << w->objectName().toStdString();
        names.insert(w->objectName());
    }
    EXPECT_GE(controls, 10);
    for (const char* name :
         {"stopTable", "fareGrid", "checksList", "rideButton", "announceButton", "gtfsButton"})
        EXPECT_NE(editor->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
}

TEST_F(RouteEditorTest, TheLateNightPreviewShowsTheDoubledFareAndKeepsTheData) {
    writeSample(QStringLiteral("3.hy3"));
    ASSERT_TRUE(editor->openFile(path(QStringLiteral("3.hy3"))));
    ASSERT_TRUE(editor->pushEdit(model::edits::setCells(editor->document(), 2, 3, 1, 1, {-1})));
    editor->findChild<QAction*>(QStringLiteral("actionLateNight"))->trigger();
    EXPECT_EQ(cellText(1, 1), QStringLiteral("460"));
    EXPECT_EQ(cellText(2, 3), QStringLiteral("×")); // the marker stays the marker
    EXPECT_EQ(editor->document().stops[1].data[0], 230);
    // The fares shown are not the data: they take no typing meanwhile.
    editor->goToCell(1, 1);
    key(Qt::Key_9);
    key(Qt::Key_Return);
    EXPECT_EQ(editor->document().stops[1].data[0], 230);
    editor->findChild<QAction*>(QStringLiteral("actionLateNight"))->trigger();
    EXPECT_EQ(cellText(1, 1), QStringLiteral("230"));
}

TEST_F(RouteEditorTest, ARouteCsvIsImportedAndExported) {
    QFile csv(path(QStringLiteral("src.csv")));
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.write("停留所名,よみ,整理券番号,1,2\n中央駅前,ちゅうおうえきまえ,1,170\n市役所前,,2,230,170\n");
    csv.close();
    services->dialogs.fileAnswers.push_back(csv.fileName());
    ASSERT_TRUE(editor->importCsv());
    ASSERT_EQ(editor->document().rowCount(), 2);
    EXPECT_FALSE(editor->document().stops[0].reading.isEmpty());
    EXPECT_EQ(editor->document().stops[1].data[1], 170);
    // Imported and not saved: changed, and asked about.
    EXPECT_TRUE(editor->isModified());
    EXPECT_TRUE(editor->windowTitle().startsWith(QStringLiteral("*無題")));

    services->dialogs.saveAnswers.push_back(path(QStringLiteral("out")));
    ASSERT_TRUE(editor->exportCsv());
    const QByteArray exported = readAll(path(QStringLiteral("out.csv")));
    routetools::Diagnostics diags;
    const routetools::RouteRows back =
        routetools::readRouteCsv(exported, QStringLiteral("out.csv"), routetools::RouteCsvOptions{}, diags);
    EXPECT_FALSE(diags.hasErrors());
    EXPECT_EQ(back.rows.size(), 2u);
    EXPECT_EQ(back.rows[1].Name, QStringLiteral("市役所前"));
    EXPECT_EQ(back.rows[1].Data[0], 230);

    // A CSV with errors imports nothing and says why.
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.write("中央駅前,1,l70\n市役所前,2,230\n");
    csv.close();
    services->messages.shown.clear();
    services->messages.setNextAnswer(platform::mb::No); // give up the imported route
    services->dialogs.fileAnswers.push_back(csv.fileName());
    EXPECT_FALSE(editor->importCsv());
    ASSERT_EQ(services->messages.shown.size(), 2u);
    EXPECT_TRUE(services->messages.shown[1].detail.contains(QStringLiteral("l70")));
    EXPECT_EQ(editor->document().stops[1].data[1], 170);
}

// A feed's route read in: the editor says what was read and under which name to
// save it (the dialog and its messages are gone), and its long readings show whole.
TEST_F(RouteEditorTest, AnImportedFeedSaysWhereToSaveItAndShowsItsReadingsWhole) {
    services->dialogs.folderAnswers = {QStringLiteral(SAMPLE_FEED_DIR)};
    services->desktop.whileModal = [](QDialog& d) {
        d.findChild<QPushButton*>(QStringLiteral("cmdFeedFolder"))->click();
        d.findChild<QCheckBox*>(QStringLiteral("chkAllowMissing"))
            ->setChecked(true); // the feed lacks some fares
        d.findChild<QPushButton*>(QStringLiteral("cmdImport"))->click();
    };
    editor->importGtfs();
    services->desktop.whileModal = nullptr;
    const int stops = editor->document().rowCount();
    ASSERT_GT(stops, 3);
    const QString said = editor->statusBar()->currentMessage();
    EXPECT_TRUE(said.contains(QStringLiteral("%1 停留所").arg(stops))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("「56.hy3」"))) << said.toStdString();

    const QFontMetrics fm(editor->stopTable()->font());
    int longest = 0;
    for (const model::RouteStop& stop : editor->document().stops)
        longest = std::max(longest, fm.horizontalAdvance(stop.reading));
    ASSERT_GT(longest, fm.horizontalAdvance(QStringLiteral("じょうほくこうえ")));
    EXPECT_GE(editor->stopTable()->columnWidth(RouteEditorModel::ReadingColumn),
              std::min(longest, fm.horizontalAdvance(QString(16, QChar(u'あ')))));
}

// The ride itself belongs to the panel's side; here: no ride on an unsaved route.
TEST_F(RouteEditorTest, RidingFromAStopAsksToSaveFirstAndRidesNothingUnsaved) {
    writeSample(QStringLiteral("3.hy3"));
    ASSERT_TRUE(editor->openFile(path(QStringLiteral("3.hy3"))));
    const QByteArray before = readAll(path(QStringLiteral("3.hy3")));
    ASSERT_TRUE(editor->pushEdit(model::edits::setTicket(editor->document(), 1, 7)));
    editor->goToCell(1, -1);
    services->messages.shown.clear();
    // No: neither saved nor ridden.
    services->messages.setNextAnswer(platform::mb::No);
    editor->findChild<QAction*>(QStringLiteral("actionRide"))->trigger();
    ASSERT_EQ(services->messages.shown.size(), 1u);
    EXPECT_EQ(services->messages.shown[0].flags & platform::mb::ButtonsMask, platform::mb::YesNo);
    EXPECT_TRUE(editor->isModified());
    EXPECT_EQ(readAll(path(QStringLiteral("3.hy3"))), before);
    // Yes, but the save is refused (a name the file cannot hold): no ride either.
    ASSERT_TRUE(editor->pushEdit(model::edits::setName(editor->document(), 1, QString(40000, QChar(u'駅')))));
    services->messages.shown.clear();
    services->messages.setNextAnswer(platform::mb::Yes);
    editor->rideFromCurrentStop();
    ASSERT_EQ(services->messages.shown.size(), 2u); // the question, then why nothing was saved
    EXPECT_TRUE(services->messages.shown[1].text.contains(QStringLiteral("2 番目の停留所")));
    EXPECT_EQ(readAll(path(QStringLiteral("3.hy3"))), before);
    // A new route never saved is saved under a name first; cancelled, nothing happens.
    services->messages.setNextAnswer(platform::mb::No);
    ASSERT_TRUE(editor->newDocument());
    services->messages.shown.clear();
    services->messages.setNextAnswer(platform::mb::Yes);
    editor->rideFromCurrentStop();
    EXPECT_EQ(services->messages.shown.size(), 1u);
    EXPECT_EQ(services->dialogs.lastTitle, QStringLiteral("名前を付けて保存"));
}

TEST_F(RouteEditorTest, KeysInACellBeingTypedInAreTheCellsOwn) {
    writeSample(QStringLiteral("3.hy3"));
    ASSERT_TRUE(editor->openFile(path(QStringLiteral("3.hy3"))));
    editor->goToCell(1, 1);
    // Del while typing deletes a character, not the cell; Esc gives the typing up.
    type(QStringLiteral("123"));
    key(Qt::Key_Left);
    key(Qt::Key_Delete);
    key(Qt::Key_Return);
    EXPECT_EQ(editor->document().stops[1].data[0], 12);
    EXPECT_EQ(editor->currentRow(), 2); // Enter went down
    editor->goToCell(1, 1);
    type(QStringLiteral("9"));
    key(Qt::Key_Escape);
    EXPECT_EQ(editor->document().stops[1].data[0], 12);
    // Del on a selected cell clears it, as one undo step.
    key(Qt::Key_Delete);
    EXPECT_EQ(editor->document().stops[1].data[0], 0);
    EXPECT_EQ(editor->undoStack().undoText(), QStringLiteral("セルの消去"));
    // A word where a number goes changes nothing and says so.
    type(QStringLiteral("abc"));
    key(Qt::Key_Return);
    EXPECT_EQ(editor->document().stops[1].data[0], 0);
    EXPECT_TRUE(editor->statusBar()->currentMessage().contains(QStringLiteral("abc")));
    // Ctrl+Tab leaves the grid for the next control.
    QWidget* before = keyTarget();
    key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_NE(keyTarget(), before);
    EXPECT_NE(keyTarget()->objectName(), QStringLiteral("fareGrid"));
}

TEST_F(RouteEditorTest, TheChecksFollowTheConsolesScrollSpeed) {
    auto* speed = ctl().findChild<platform::HScrollBar*>(QStringLiteral("HScroll1_0"));
    ASSERT_NE(speed, nullptr);
    speed->setValue(5);
    ASSERT_TRUE(editor->pushEdit(model::edits::insertStops(editor->document(), 1, 1)));
    ASSERT_TRUE(editor->pushEdit(
        model::edits::setName(editor->document(), 1, QStringLiteral("城北公園・文化センター入口前広場"))));
    QCoreApplication::processEvents();
    EXPECT_EQ(editor->checkSettings().scrollSpeed, 5);
    auto scrollNote = [&] {
        for (const model::RouteFinding& f : editor->findings())
            if (f.row == 1 && f.severity == model::RouteFinding::Note) return f.message;
        return QString();
    };
    const QString atFive = scrollNote();
    ASSERT_FALSE(atFive.isEmpty());
    speed->setValue(50);
    QCoreApplication::processEvents();
    EXPECT_EQ(editor->checkSettings().scrollSpeed, 50);
    EXPECT_NE(scrollNote(), atFive); // one pass takes another time now
}

TEST_F(RouteEditorTest, TheScrollNoteTellsThePaceTheNameDisplayRunsAt) {
    // The bar can say one speed while the display runs at another (the bar
    // already stood at the saved value, so it never told the display); the
    // note tells what the panel shows.
    panel().ChimeiCtl->setSpeed(200);
    panel().ChimeiCtl->setScrollStartWait(0);
    ASSERT_TRUE(editor->pushEdit(model::edits::insertStops(editor->document(), 1, 1)));
    ASSERT_TRUE(editor->pushEdit(
        model::edits::setName(editor->document(), 1, QStringLiteral("城北公園・文化センター入口前広場"))));
    QCoreApplication::processEvents();
    EXPECT_EQ(editor->checkSettings().scrollSpeed, 200);
    EXPECT_EQ(editor->checkSettings().scrollStartWaitMs, 0);
}
