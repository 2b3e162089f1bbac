/*
 * Edits a route in two tables that stand side by side and show one model, the stops on the left
 * and the fares on the right. Both tables share one selection model, so there is a single current
 * cell and the cursor can pass from one to the other. Edits from the model go to pushEdit, and a
 * change of the undo stack's index runs documentChanged, which starts two timers: one shows the
 * current stop on the panel, the other renews the list of checks. An import replaces the whole
 * route through setDocument, which also empties the undo history. Typing still open in a cell has
 * to be committed before an action reads the document.
 */
#include "windows/RouteEditor.h"
#include "elements/ChimeiCtl_DX.h"
#include "platform/Fonts.h"
#include "platform/Services.h"
#include "windows/ControlNames.h"
#include "windows/Form1.h"
#include "windows/Program.h"
#include "windows/RouteEditorModel.h"
#include "windows/RouteStudioHooks.h"
#include "windows/frmCtl.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>

namespace windows {

namespace {

const QString WindowTitle = QStringLiteral("路線データ編集");

// One of the two views. Tab and Enter move as in a spreadsheet: Tab to the
// next cell on the right (on to the other view, and from a row's last fare to
// the next row's name), Enter down the column; the editor decides where the
// cursor goes at the views' edges.
class GridView : public QTableView {
  public:
    using QTableView::QTableView;
    // The cursor moves are left to the editor, since one view knows nothing of the other; true
    // means forward. While these are unset, Tab and Enter outside a cell editor move nothing.
    std::function<void(bool forward)> step;
    std::function<void()> down;

    // The cell being typed in, taken as it stands (before a menu's action
    // works on the document).
    void finishEditing() {
        // Writes the text to the model first, then closes the editor without a hint, so the cursor
        // stays in its cell. Hidden line edits are passed over because Qt deletes a closed cell
        // editor later, from the event loop, and one may still be among the children.
        if (state() != EditingState) return;
        for (QLineEdit* e : viewport()->findChildren<QLineEdit*>()) {
            if (!e->isVisible()) continue;
            commitData(e);
            closeEditor(e, QAbstractItemDelegate::NoHint);
            return;
        }
    }

  protected:
    // True only while Ctrl+Tab hands the focus on, so that focusNextPrevChild lets it pass and
    // does not step to another cell.
    bool leaving_ = false;
    // Handles the keys that reach the grid itself. While a cell is being typed in, Tab and Enter
    // go to the cell's editor and come back as a hint to closeEditor.
    void keyPressEvent(QKeyEvent* e) override {
        if ((e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) &&
            (e->modifiers() & Qt::ControlModifier)) {
            if (state() == EditingState) finishEditing();
            leaving_ = true;
            // Going backwards can arrive as Key_Backtab or as Key_Tab with Shift, and both give
            // false here.
            QWidget::focusNextPrevChild(e->key() == Qt::Key_Tab && !(e->modifiers() & Qt::ShiftModifier));
            leaving_ = false;
            return;
        }
        if (state() != EditingState) {
            // The keypad flag is dropped so that the keypad's Enter counts as a plain Enter.
            const auto mods = e->modifiers() & ~Qt::KeypadModifier;
            // Backtab is taken with any modifier, since it normally carries Shift.
            if ((e->key() == Qt::Key_Tab && mods == Qt::NoModifier) || e->key() == Qt::Key_Backtab) {
                if (step) step(e->key() == Qt::Key_Tab);
                return;
            }
            if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
                if (down) down();
                return;
            }
        }
        QTableView::keyPressEvent(e);
    }
    bool focusNextPrevChild(bool next) override {
        // Tab belongs to the grid, not to the window's focus chain; Ctrl+Tab
        // leaves it (see keyPressEvent), as in other programs' text areas.
        if (leaving_) return QWidget::focusNextPrevChild(next);
        // Qt calls this for a Tab before the key gets to keyPressEvent. Returning true marks the
        // Tab as used, so the cursor moves one cell and not two.
        if (step && state() != EditingState) {
            step(next);
            return true;
        }
        return QTableView::focusNextPrevChild(next);
    }
    // Turns Qt's hints into the editor's own moves. Passed on unchanged, the next and previous
    // hints would stay inside this view and open another cell for typing. The cell editor is
    // closed before the move, because step and down may change the current cell or insert a row.
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override {
        if (state() != EditingState) {
            QTableView::closeEditor(editor, hint);
            return;
        }
        switch (hint) {
        case QAbstractItemDelegate::EditNextItem:
        case QAbstractItemDelegate::EditPreviousItem:
            QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
            if (step) step(hint == QAbstractItemDelegate::EditNextItem);
            return;
        // Qt's standard cell editor sends this hint for Enter.
        case QAbstractItemDelegate::SubmitModelCache:
            // Enter in a cell: the value is in, the cursor goes down.
            QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
            if (down) down();
            return;
        default:
            QTableView::closeEditor(editor, hint);
        }
    }
};

QString severityText(model::RouteFinding::Severity s) {
    switch (s) {
    case model::RouteFinding::Error:
        return QStringLiteral("エラー");
    case model::RouteFinding::Warning:
        return QStringLiteral("警告");
    default:
        return QStringLiteral("注意");
    }
}

} // namespace

// The model, the undo stack and the timers are made first, because the widgets and menus connect
// to them. The first document is set last, since it fires handlers that use the actions made by
// buildMenus.
RouteEditor::RouteEditor(Program& program, QWidget* parent) : QMainWindow(parent), program_(program) {
    // Program owns the editor through a unique_ptr, so closing the window must only hide it;
    // deleting it on close would leave that pointer dangling.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFont(platform::makeFont(platform::face::PGothic, 9));
    model_ = new RouteEditorModel(this);
    undo_ = new QUndoStack(this);
    checkTimer_ = new QTimer(this);
    // A single shot with no delay joins all requests of one turn of the event loop into one check,
    // however many changes an action makes.
    checkTimer_->setSingleShot(true);
    checkTimer_->setInterval(0);
    connect(checkTimer_, &QTimer::timeout, this, [this] { refreshChecks(); });
    // The panel follows the chosen and the edited stop, from the event loop:
    // showing a stop yields (a long name scrolls until the next one), and an
    // edit typed meanwhile must not land inside the undo stack's push or a
    // selection change that is still going on.
    previewTimer_ = new QTimer(this);
    previewTimer_->setSingleShot(true);
    previewTimer_->setInterval(0);
    connect(previewTimer_, &QTimer::timeout, this, [this] {
        // The row is read when the timer fires, so after several quick moves only the last stop is
        // shown.
        const int row = currentRow();
        // Stored before the stop is shown, because showing it yields. A move to another row
        // meanwhile is then compared with the row on display and starts a new preview.
        lastPreviewRow_ = row;
        if (row >= 0) studio::previewStop(program_, document(), row);
    });
    // An edit made through the model comes out here and goes the same way as the menu's edits, so
    // it can be undone like them.
    model_->submit = [this](model::RouteEditPtr edit) { return pushEdit(std::move(edit)); };
    model_->refused = [this](const QString& why) { showStatus(why); };
    buildWidgets();
    buildMenus();
    nameControls();
    // How long a scrolling name takes depends on the console's speed: the
    // notes follow it (and the options, checked again when the window comes
    // back to the front).
    for (platform::HScrollBar* bar : consoleScrollBars())
        if (bar) connect(bar, &platform::HScrollBar::Change, this, [this] { checkTimer_->start(); });
    connect(undo_, &QUndoStack::cleanChanged, this, [this] { updateTitle(); });
    connect(undo_, &QUndoStack::indexChanged, this, [this] { documentChanged(); });
    resize(1040, 680);
    // The empty route has one blank stop, so there is a row to type into.
    model::RouteDocument empty;
    empty.stops.resize(1);
    setDocument(std::move(empty), QString());
    // Opening the window leaves the panel as it is, until a stop is chosen.
    previewTimer_->stop();
    // The first row counts as shown already, although nothing was sent to the panel.
    lastPreviewRow_ = currentRow();
}

RouteEditor::~RouteEditor() {
    // The commands refer to the table; they go first.
    undo_->clear();
}

const model::RouteDocument& RouteEditor::document() const {
    return model_->document();
}

// An imported route starts with an empty undo stack, which counts as clean. The separate flag
// marks it as unsaved all the same.
bool RouteEditor::isModified() const {
    return !undo_->isClean() || unsavedImport_;
}

void RouteEditor::buildWidgets() {
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("central"));
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);

    auto* split = new QSplitter(Qt::Vertical, central);
    split->setObjectName(QStringLiteral("editorSplit"));
    layout->addWidget(split, 1);

    auto* tables = new QSplitter(Qt::Horizontal, split);
    tables->setObjectName(QStringLiteral("tableSplit"));
    tables->setChildrenCollapsible(false);
    auto* stops = new GridView(tables);
    auto* fares = new GridView(tables);
    stops_ = stops;
    fares_ = fares;
    // Both tables get the same fixed row height and a horizontal scroll bar that is always there.
    // Their rows line up only as long as both views have equal row and viewport heights, so change
    // these settings for both together.
    for (QTableView* v : {stops_, fares_}) {
        v->setModel(model_);
        v->setSelectionMode(QAbstractItemView::ExtendedSelection);
        v->setSelectionBehavior(QAbstractItemView::SelectItems);
        v->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
        v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        v->verticalHeader()->setDefaultSectionSize(v->fontMetrics().height() + 8);
        v->setWordWrap(false);
    }
    // This has to follow setModel, which gives a view a new selection model of its own. From here
    // on, a current cell set in one table is the current cell of the other.
    fares_->setSelectionModel(stops_->selectionModel());
    // The stop table scrolls with the fare table, whose bar serves both.
    stops_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fares_->verticalHeader()->hide();
    // The two bars drive each other. This does not run in circles, because setValue with the value
    // a bar already has sends no signal.
    connect(stops_->verticalScrollBar(), &QScrollBar::valueChanged, fares_->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(fares_->verticalScrollBar(), &QScrollBar::valueChanged, stops_->verticalScrollBar(),
            &QScrollBar::setValue);
    stops->step = fares->step = [this](bool forward) { stepCell(forward); };
    stops->down = fares->down = [this] { stepDown(); };
    // Hidden columns and widths belong to the views, so they are set again whenever the model is
    // reset or gains columns.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { applyColumns(); });
    connect(model_, &QAbstractItemModel::columnsInserted, this, [this] { applyColumns(); });
    connect(stops_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now) {
                // An edit starts the preview through documentChanged; here only a move to a row
                // other than the one last shown does.
                if (now.isValid() && now.row() != lastPreviewRow_) previewTimer_->start();
                updateActions();
            });
    connect(stops_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { updateActions(); });
    tables->addWidget(stops_);
    tables->addWidget(fares_);
    // Extra width goes to the fares, and the stop table keeps its own.
    tables->setStretchFactor(0, 0);
    tables->setStretchFactor(1, 1);

    auto* checksBox = new QWidget(split);
    checksBox->setObjectName(QStringLiteral("checksBox"));
    auto* checksLayout = new QVBoxLayout(checksBox);
    checksLayout->setContentsMargins(0, 0, 0, 0);
    checksLayout->setSpacing(2);
    checksLabel_ = new QLabel(checksBox);
    checks_ = new QListWidget(checksBox);
    checksLabel_->setBuddy(checks_);
    checks_->setUniformItemSizes(true);
    checksLayout->addWidget(checksLabel_);
    checksLayout->addWidget(checks_);
    connect(checks_, &QListWidget::activated, this, [this](const QModelIndex& i) { goToFinding(i.row()); });
    split->addWidget(tables);
    split->addWidget(checksBox);
    split->setStretchFactor(0, 4);
    split->setStretchFactor(1, 1);
    setCentralWidget(central);
    statusBar()->setObjectName(QStringLiteral("statusBar"));
    statusBar()->setAccessibleName(QStringLiteral("状態"));
}

// Both views hold all the model's columns, and each hides those of the other: columns below
// FirstDataColumn show on the left, the rest on the right.
void RouteEditor::applyColumns() {
    const int n = model_->columnCount();
    for (int c = 0; c < n; ++c) {
        const bool stopColumn = c < RouteEditorModel::FirstDataColumn;
        stops_->setColumnHidden(c, !stopColumn);
        fares_->setColumnHidden(c, stopColumn);
    }
    const QFontMetrics fm(stops_->font());
    // The name column fits the route's longest name, within reason.
    int nameWidth = fm.horizontalAdvance(QStringLiteral("城北公園・文化セン"));
    for (const model::RouteStop& stop : document().stops)
        nameWidth = std::max(nameWidth, fm.horizontalAdvance(stop.name));
    // The width lies between that of a nine-character sample and that of 16 full-width characters.
    // A name of 12 such characters gets its full width, and one of 20 is cut to the width of 16.
    nameWidth = std::min(nameWidth, fm.horizontalAdvance(QString(16, QChar(u'駅'))));
    stops_->setColumnWidth(RouteEditorModel::NameColumn, nameWidth + 12);
    // The readings too: an imported feed's run as long as its names.
    int readingWidth = fm.horizontalAdvance(QStringLiteral("じょうほくこうえ"));
    for (const model::RouteStop& stop : document().stops)
        readingWidth = std::max(readingWidth, fm.horizontalAdvance(stop.reading));
    readingWidth = std::min(readingWidth, fm.horizontalAdvance(QString(16, QChar(u'あ'))));
    stops_->setColumnWidth(RouteEditorModel::ReadingColumn, readingWidth + 12);
    stops_->setColumnWidth(RouteEditorModel::TicketColumn,
                           fm.horizontalAdvance(QStringLiteral("整理券番号")) + 16);
    const int fareWidth = fm.horizontalAdvance(QStringLiteral("00000")) + 12;
    for (int c = RouteEditorModel::FirstDataColumn; c < n; ++c)
        fares_->setColumnWidth(c, fareWidth);
    // Adds up the row header and the stop columns. The sum is the width fitStopTable aims for,
    // while the minimum is held to 200 pixels at most so that the user can still narrow the table.
    int width = stops_->verticalHeader()->sizeHint().width() + 4;
    for (int c = 0; c < RouteEditorModel::FirstDataColumn; ++c)
        width += stops_->columnWidth(c);
    stops_->setMinimumWidth(std::min(width, 200));
    stopTableWidth_ = width;
}

// Gives the stop table its full width and the fares what remains. The total is raised when the
// splitter is still narrow, as before the first layout: with a stop table of 400 pixels, a
// splitter of 1000 is shared 400 and 600, and one of 100 is treated as 600 and shared 400 and 200.
void RouteEditor::fitStopTable() {
    if (auto* tables = qobject_cast<QSplitter*>(stops_->parentWidget())) {
        const int total = std::max(tables->width(), stopTableWidth_ + 200);
        tables->setSizes({stopTableWidth_, total - stopTableWidth_});
    }
}

// The action belongs to the window. A null slot leaves the connecting to the caller, for functions
// that return a value or actions that are toggled. The object name matters beyond labelling:
// buildMenus looks some actions up by it.
QAction* RouteEditor::makeAction(const QString& objectName, const QString& text, const QKeySequence& key,
                                 void (RouteEditor::*slot)()) {
    auto* a = new QAction(text, this);
    a->setObjectName(objectName);
    if (!key.isEmpty()) a->setShortcut(key);
    if (slot) connect(a, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
    return a;
}

void RouteEditor::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    file->setObjectName(QStringLiteral("fileMenu"));
    // Wraps a member function that returns bool and drops the result, since a menu has no use for
    // it.
    auto call = [this](bool (RouteEditor::*f)()) { return [this, f] { (this->*f)(); }; };
    QAction* a = makeAction(QStringLiteral("actionNew"), QStringLiteral("新規(&N)"), QKeySequence::New);
    connect(a, &QAction::triggered, this, [this] { newDocument(); });
    file->addAction(a);
    a = makeAction(QStringLiteral("actionOpen"), QStringLiteral("開く(&O)…"), QKeySequence::Open);
    connect(a, &QAction::triggered, this, call(&RouteEditor::open));
    file->addAction(a);
    a = makeAction(QStringLiteral("actionSave"), QStringLiteral("上書き保存(&S)"), QKeySequence::Save);
    connect(a, &QAction::triggered, this, call(&RouteEditor::save));
    file->addAction(a);
    a = makeAction(QStringLiteral("actionSaveAs"), QStringLiteral("名前を付けて保存(&A)…"),
                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    connect(a, &QAction::triggered, this, call(&RouteEditor::saveAs));
    file->addAction(a);
    file->addSeparator();
    a = makeAction(QStringLiteral("actionImportCsv"), QStringLiteral("CSV 読み込み(&I)…"), {});
    connect(a, &QAction::triggered, this, call(&RouteEditor::importCsv));
    file->addAction(a);
    a = makeAction(QStringLiteral("actionExportCsv"), QStringLiteral("CSV 書き出し(&E)…"), {});
    connect(a, &QAction::triggered, this, call(&RouteEditor::exportCsv));
    file->addAction(a);
    // One action serves this menu, the tools menu and the tool bar, so its text and state are the
    // same in all three.
    gtfsAction_ = makeAction(QStringLiteral("actionImportGtfs"), QStringLiteral("GTFS-JP 読み込み(&G)…"), {},
                             &RouteEditor::importGtfs);
    file->addAction(gtfsAction_);
    file->addSeparator();
    a = makeAction(QStringLiteral("actionClose"), QStringLiteral("閉じる(&C)"), QKeySequence::Close);
    connect(a, &QAction::triggered, this, [this] { close(); });
    file->addAction(a);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("編集(&E)"));
    edit->setObjectName(QStringLiteral("editMenu"));
    // The stack itself makes the undo and redo actions, and so keeps their enabled state and texts
    // up to date.
    QAction* undo = undo_->createUndoAction(this, QStringLiteral("元に戻す"));
    undo->setObjectName(QStringLiteral("actionUndo"));
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QAction* redo = undo_->createRedoAction(this, QStringLiteral("やり直し"));
    redo->setObjectName(QStringLiteral("actionRedo"));
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    edit->addAction(undo);
    edit->addAction(redo);
    edit->addSeparator();
    edit->addAction(makeAction(QStringLiteral("actionCut"), QStringLiteral("切り取り(&T)"), QKeySequence::Cut,
                               &RouteEditor::cut));
    edit->addAction(makeAction(QStringLiteral("actionCopy"), QStringLiteral("コピー(&C)"), QKeySequence::Copy,
                               &RouteEditor::copy));
    edit->addAction(makeAction(QStringLiteral("actionPaste"), QStringLiteral("貼り付け(&P)"),
                               QKeySequence::Paste, &RouteEditor::paste));
    QAction* clear = makeAction(QStringLiteral("actionDeleteCells"), QStringLiteral("セルを消去(&D)"),
                                QKeySequence::Delete, &RouteEditor::deleteCells);
    // Del in a cell being typed in is the text box's.
    clear->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // With this context the shortcut works only where the focus is in a widget that holds the
    // action, or in a child of it. Adding it to both tables is what makes Del work there, and Del
    // in the list of checks clears no cells.
    stops_->addAction(clear);
    fares_->addAction(clear);
    edit->addAction(clear);
    edit->addSeparator();
    addAction_ = makeAction(QStringLiteral("actionAddStop"), QStringLiteral("停留所を追加"),
                            QKeySequence(Qt::CTRL | Qt::Key_Return), &RouteEditor::addStop);
    insertAction_ = makeAction(QStringLiteral("actionInsertStop"), QStringLiteral("停留所を挿入"),
                               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Return), &RouteEditor::insertStop);
    removeAction_ = makeAction(QStringLiteral("actionRemoveStops"), QStringLiteral("停留所を削除"),
                               QKeySequence(Qt::CTRL | Qt::Key_Delete), &RouteEditor::removeStops);
    upAction_ = makeAction(QStringLiteral("actionMoveUp"), QStringLiteral("上へ移動"),
                           QKeySequence(Qt::ALT | Qt::Key_Up), &RouteEditor::moveUp);
    downAction_ = makeAction(QStringLiteral("actionMoveDown"), QStringLiteral("下へ移動"),
                             QKeySequence(Qt::ALT | Qt::Key_Down), &RouteEditor::moveDown);
    duplicateAction_ = makeAction(QStringLiteral("actionDuplicateStop"), QStringLiteral("停留所を複製"),
                                  QKeySequence(Qt::CTRL | Qt::Key_D), &RouteEditor::duplicateStop);
    fillAction_ = makeAction(QStringLiteral("actionFill"), QStringLiteral("運賃を埋める…"),
                             QKeySequence(Qt::CTRL | Qt::Key_L), &RouteEditor::fillPattern);
    for (QAction* x : {addAction_, insertAction_, removeAction_, upAction_, downAction_, duplicateAction_})
        edit->addAction(x);
    edit->addSeparator();
    edit->addAction(fillAction_);

    QMenu* view = menuBar()->addMenu(QStringLiteral("表示(&V)"));
    view->setObjectName(QStringLiteral("viewMenu"));
    extraColumnsAction_ = makeAction(QStringLiteral("actionExtraColumns"),
                                     QStringLiteral("列 31〜150 を表示"), QKeySequence(Qt::CTRL | Qt::Key_E));
    extraColumnsAction_->setCheckable(true);
    // Connected to toggled and not to triggered, so a setChecked from code has the same effect as
    // a click. setDocument and goToCell rely on this to show the columns with the check mark in
    // step.
    connect(extraColumnsAction_, &QAction::toggled, this, [this](bool on) { setExtraColumns(on); });
    lateNightAction_ = makeAction(QStringLiteral("actionLateNight"), QStringLiteral("深夜料金で表示"),
                                  QKeySequence(Qt::CTRL | Qt::Key_K));
    lateNightAction_->setCheckable(true);
    connect(lateNightAction_, &QAction::toggled, this, [this](bool on) { setLateNightPreview(on); });
    view->addAction(extraColumnsAction_);
    view->addAction(lateNightAction_);

    QMenu* tools = menuBar()->addMenu(QStringLiteral("ツール(&T)"));
    tools->setObjectName(QStringLiteral("toolsMenu"));
    rideAction_ = makeAction(QStringLiteral("actionRide"), QStringLiteral("この停留所から乗る"),
                             QKeySequence(Qt::Key_F5), &RouteEditor::rideFromCurrentStop);
    announceAction_ = makeAction(QStringLiteral("actionAnnounce"), QStringLiteral("放送を作る"), {},
                                 &RouteEditor::makeAnnouncements);
    tools->addAction(rideAction_);
    tools->addAction(announceAction_);
    tools->addAction(gtfsAction_);

    // The right button on a cell offers the edits of the cell and its stop.
    auto* cellMenu = new QMenu(this);
    // The four editing actions are not kept in members and are found by object name, so a name
    // changed above has to be changed here too.
    cellMenu->setObjectName(QStringLiteral("cellMenu"));
    for (const char* name : {"actionCut", "actionCopy", "actionPaste", "actionDeleteCells"})
        cellMenu->addAction(findChild<QAction*>(QString::fromLatin1(name)));
    cellMenu->addSeparator();
    for (QAction* x : {addAction_, insertAction_, removeAction_, duplicateAction_})
        cellMenu->addAction(x);
    cellMenu->addSeparator();
    cellMenu->addAction(fillAction_);
    cellMenu->addAction(rideAction_);
    for (QTableView* v : {stops_, fares_}) {
        v->setContextMenuPolicy(Qt::CustomContextMenu);
        // A table reports the position in its viewport's coordinates, so the viewport does the
        // mapping; the table itself would be off by the size of its headers.
        connect(v, &QWidget::customContextMenuRequested, this,
                [v, cellMenu](const QPoint& at) { cellMenu->popup(v->viewport()->mapToGlobal(at)); });
    }

    // The buttons above the tables press the same actions.
    // Short captions on the buttons (the menus and tool tips say it whole).
    addAction_->setIconText(QStringLiteral("追加"));
    insertAction_->setIconText(QStringLiteral("挿入"));
    removeAction_->setIconText(QStringLiteral("削除"));
    upAction_->setIconText(QStringLiteral("上へ"));
    downAction_->setIconText(QStringLiteral("下へ"));
    duplicateAction_->setIconText(QStringLiteral("複製"));
    extraColumnsAction_->setIconText(QStringLiteral("列 31〜150"));
    lateNightAction_->setIconText(QStringLiteral("深夜料金"));
    gtfsAction_->setIconText(QStringLiteral("GTFS-JP 読み込み…"));
    // One entry for each tool bar button, in order from the left; an entry with a null name stands
    // for a separator.
    struct Button {
        const char* name;
        QAction* action;
    };
    const Button row[] = {
        {"addButton", addAction_},
        {"insertButton", insertAction_},
        {"removeButton", removeAction_},
        {"upButton", upAction_},
        {"downButton", downAction_},
        {"duplicateButton", duplicateAction_},
        {"fillButton", fillAction_},
        {nullptr, nullptr},
        {"extraColumnsButton", extraColumnsAction_},
        {"lateNightButton", lateNightAction_},
        {nullptr, nullptr},
        {"rideButton", rideAction_},
        {"announceButton", announceAction_},
        {"gtfsButton", gtfsAction_},
    };
    auto* bar = addToolBar(QStringLiteral("操作"));
    bar->setObjectName(QStringLiteral("editorToolBar"));
    bar->setAccessibleName(QStringLiteral("操作"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Takes the bar out of the main window's own context menu, where it could otherwise be
    // switched off.
    bar->toggleViewAction()->setVisible(false);
    for (const Button& b : row) {
        if (!b.name) {
            bar->addSeparator();
            continue;
        }
        bar->addAction(b.action);
        // The bar makes the button when the action is added, so it can be fetched and named only
        // after that.
        QWidget* t = bar->widgetForAction(b.action);
        t->setObjectName(QString::fromLatin1(b.name));
        t->setAccessibleName(b.action->text().remove(QLatin1Char('&')));
    }
}

// Goes through the children that exist at the time, so it has to run after buildWidgets and
// buildMenus.
void RouteEditor::nameControls() {
    setObjectName(QStringLiteral("RouteEditor"));
    setAccessibleName(WindowTitle);
    nameControl(stops_, QStringLiteral("stopTable"), QStringLiteral("停留所の表"));
    nameControl(fares_, QStringLiteral("fareGrid"), QStringLiteral("運賃の表"));
    nameControl(checks_, QStringLiteral("checksList"), QStringLiteral("チェックの結果"));
    nameControl(checksLabel_, QStringLiteral("checksLabel"), QStringLiteral("チェック"));
    // Qt's own buttons for what does not fit a bar.
    for (QAbstractButton* b : findChildren<QAbstractButton*>())
        if (b->objectName().startsWith(QStringLiteral("qt_")) &&
            b->objectName().endsWith(QStringLiteral("ext_button")))
            b->setAccessibleName(QStringLiteral("ほかの操作"));
    // Gives the named actions their full text as the tool tip, without the mnemonic mark, since
    // the buttons show only the short caption.
    for (QAction* a : findChildren<QAction*>())
        if (!a->objectName().isEmpty()) a->setToolTip(a->text().remove(QLatin1Char('&')));
}

// Puts another route in place of the current one without asking; callers settle unsaved changes
// first. The undo stack is emptied before the table changes, because its commands refer to the old
// contents.
void RouteEditor::setDocument(model::RouteDocument doc, const QString& path) {
    undo_->clear();
    unsavedImport_ = false;
    lastPreviewRow_ = -1;
    path_ = path;
    model_->setDocument(std::move(doc));
    // The extra columns show by themselves when the route uses them.
    if (document().lastUsedColumn() > model::RouteDocument::FareColumns)
        extraColumnsAction_->setChecked(true);
    fitStopTable();
    goToCell(0, -1);
    // Called directly because the path may have changed while the undo stack was clean before and
    // after, in which case cleanChanged is not sent.
    updateTitle();
    // Loading pushes nothing onto the undo stack, so the preview and the checks are asked for
    // here.
    documentChanged();
}

// Runs after an edit, an undo or a redo, and once for a newly set route. The timers only mark the
// work as due; it is done when the event loop is reached again.
void RouteEditor::documentChanged() {
    // Only after an edit: coming back to the window leaves the panel as the console set it.
    previewTimer_->start();
    checkTimer_->start();
    updateActions();
}

// An unsaved new route reads "*無題 - 路線データ編集", and a saved one shows its file name without the
// folder and without the star.
void RouteEditor::updateTitle() {
    const QString name = path_.isEmpty() ? QStringLiteral("無題") : QFileInfo(path_).fileName();
    setWindowTitle((isModified() ? QStringLiteral("*") : QString()) + name + QStringLiteral(" - ") +
                   WindowTitle);
}

// Follows the current row, not the size of the selection. In a route of three stops with the last
// one current, row is 2: moving up is possible, and moving down is not, since 2 + 1 is not below
// 3.
void RouteEditor::updateActions() {
    const int row = currentRow();
    const int rows = document().rowCount();
    const bool any = row >= 0 && row < rows;
    removeAction_->setEnabled(any);
    duplicateAction_->setEnabled(any);
    upAction_->setEnabled(any && row > 0);
    downAction_->setEnabled(any && row + 1 < rows);
    rideAction_->setEnabled(any);
}

void RouteEditor::showMessage(const QString& text, int icon) {
    platform::MsgBox(text, platform::mb::OkOnly | icon, WindowTitle, this);
}

void RouteEditor::showStatus(const QString& text) {
    statusBar()->showMessage(text, 8000);
}

// The console's スクロール速度 and スクロール間隔.
std::array<platform::HScrollBar*, 2> RouteEditor::consoleScrollBars() const {
    frmCtl* console = program_.frmCtl();
    // Without a console both entries are null, which is why the constructor tests each bar before
    // it connects to it.
    if (!console) return {};
    return console->HScroll1;
}

model::RouteCheckSettings RouteEditor::checkSettings() const {
    model::RouteCheckSettings s;
    // The pace the name display runs at: the console's bars set it when they
    // change, but a start whose saved speed is the bar's own value leaves the
    // display at its own Speed, and that is what the panel shows.
    if (Form1* panel = program_.form1(); panel && panel->ChimeiCtl) {
        s.scrollSpeed = panel->ChimeiCtl->Speed();
        s.scrollStartWaitMs = panel->ChimeiCtl->ScrollStartWait();
    }
    // Modes 1 and 2 count as showing a prefix, all other modes as none.
    const int mode = program_.options().prefixMode();
    s.prefix = mode == 1 || mode == 2;
    return s;
}

// Checks the whole route again and rebuilds the list only when the result differs. Entry i of the
// list is findings_[i], and goToFinding depends on the two staying in the same order.
void RouteEditor::refreshChecks() {
    // A direct call makes a waiting check needless, so the timer is stopped.
    checkTimer_->stop();
    std::vector<model::RouteFinding> found = model::checkRouteDocument(document(), checkSettings());
    // Typing a fare mostly leaves the findings as they were: the list stays
    // (and keeps its scroll position and current item).
    const auto same = [](const model::RouteFinding& a, const model::RouteFinding& b) {
        return a.severity == b.severity && a.row == b.row && a.column == b.column && a.message == b.message;
    };
    if (std::equal(found.begin(), found.end(), findings_.begin(), findings_.end(), same) &&
        checks_->count() == static_cast<int>(found.size()))
        return;
    findings_ = std::move(found);
    checks_->setUpdatesEnabled(false);
    checks_->clear();
    // Indexed by the severity's value, so the severities must stay 0, 1 and 2 in the order in
    // which the label below prints them.
    int counts[3] = {0, 0, 0};
    for (const model::RouteFinding& f : findings_) {
        ++counts[f.severity];
        auto* item = new QListWidgetItem(QStringLiteral("［%1］ %2").arg(severityText(f.severity), f.message),
                                         checks_);
        if (f.severity == model::RouteFinding::Error)
            item->setForeground(QColor(0xB0, 0x00, 0x00));
        else if (f.severity == model::RouteFinding::Warning)
            item->setForeground(QColor(0x80, 0x50, 0x00));
    }
    checks_->setUpdatesEnabled(true);
    checksLabel_->setText(findings_.empty() ? QStringLiteral("チェック（&R）: 問題はありません")
                                            : QStringLiteral("チェック（&R）: エラー %1、警告 %2、注意 %3")
                                                  .arg(counts[0])
                                                  .arg(counts[1])
                                                  .arg(counts[2]));
}

void RouteEditor::goToFinding(int i) {
    if (i < 0 || i >= static_cast<int>(findings_.size())) return;
    const model::RouteFinding& f = findings_[static_cast<size_t>(i)];
    // A finding with a negative row belongs to no single stop, so the cursor stays where it is.
    if (f.row < 0) return;
    goToCell(f.row, f.column);
}

// Reads the shared selection model, so the answer is the same whichever table has the focus; -1
// means there is no current cell.
int RouteEditor::currentRow() const {
    const QModelIndex i = stops_->selectionModel()->currentIndex();
    return i.isValid() ? i.row() : -1;
}

int RouteEditor::currentColumn() const {
    const QModelIndex i = stops_->selectionModel()->currentIndex();
    return i.isValid() ? RouteEditorModel::documentColumn(i.column()) : -1;
}

// Takes a column in the document's numbering and brings row and column into range: with five
// stops, row 9 becomes row 4. The extra columns have to be shown before the cell is looked up, as
// the model gives no valid index for a column it does not have.
void RouteEditor::goToCell(int row, int documentColumn) {
    if (document().rowCount() == 0) return;
    row = std::clamp(row, 0, document().rowCount() - 1);
    if (documentColumn > model::RouteDocument::FareColumns && !model_->extraColumns())
        extraColumnsAction_->setChecked(true);
    goToTableCell(row, RouteEditorModel::tableColumn(std::clamp(documentColumn, -3, 150)));
}

void RouteEditor::goToTableCell(int row, int tableColumn) {
    const QModelIndex index = model_->index(row, tableColumn);
    if (!index.isValid()) return;
    stops_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    // The cell is visible in only one of the tables, so that one is scrolled and given the focus;
    // otherwise typing would go to a table where the column is hidden.
    QTableView* view = tableColumn < RouteEditorModel::FirstDataColumn ? stops_ : fares_;
    view->scrollTo(index);
    view->setFocus(Qt::OtherFocusReason);
}

// Counts columns straight through both tables. If the last column is 32, Tab from row 4, column 32
// gives 33 and so leads to row 5, column 0, and Shift+Tab from there gives -1 and leads back to
// row 4, column 32.
void RouteEditor::stepCell(bool forward) {
    const QModelIndex i = stops_->selectionModel()->currentIndex();
    if (!i.isValid()) {
        goToTableCell(0, 0);
        return;
    }
    const int last = model_->columnCount() - 1;
    int row = i.row();
    int column = i.column() + (forward ? 1 : -1);
    if (column > last) {
        column = 0;
        ++row;
        // Tab past the last row's last cell starts a new stop, as a table in a word processor does.
        if (row >= document().rowCount()) {
            // If the new stop is refused, the cursor stays in the last cell, since the row it
            // would go to does not exist.
            if (!pushEdit(model::edits::insertStops(document(), row, 1))) return;
        }
    } else if (column < 0) {
        // There is nothing before the first cell of the first row, so Shift+Tab stays put.
        if (row == 0) return;
        column = last;
        --row;
    }
    goToTableCell(row, column);
}

// Moves down within the column. On the last of five stops, Enter adds a sixth if the fifth has a
// name and does nothing if it has none, so repeated Enter does not pile up blank stops.
void RouteEditor::stepDown() {
    const QModelIndex i = stops_->selectionModel()->currentIndex();
    if (!i.isValid()) return;
    int row = i.row() + 1;
    if (row >= document().rowCount()) {
        // Enter under a named last stop starts the next one, so a list of
        // names is typed down the column.
        if (document().stops.back().name.isEmpty()) return;
        QString why;
        if (!pushEdit(model::edits::insertStops(document(), row, 1, &why))) return;
    }
    goToTableCell(row, i.column());
}

bool RouteEditor::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) checkTimer_->start();
    return QMainWindow::event(e);
}

// The casts hold because buildWidgets makes both views as GridView. The call does nothing on a
// view that has no cell open.
void RouteEditor::commitTyping() {
    static_cast<GridView*>(stops_)->finishEditing();
    static_cast<GridView*>(fares_)->finishEditing();
}

// A refused or cancelled save keeps the window open. An accepted close only hides it, and
// showRouteEditor brings the same editor back.
void RouteEditor::closeEvent(QCloseEvent* event) {
    if (maybeSave())
        event->accept();
    else
        event->ignore();
}

void RouteEditor::rideFromCurrentStop() {
    // Tested here so that no save question appears while a ride is being started, and once more
    // after the question and the save.
    if (riding_) return;
    // Has to come before isModified, because text still in a cell becomes a change only when it is
    // committed.
    commitTyping();
    const int row = currentRow();
    if (row < 0) return;
    // The ride is given the file's path and not the document in memory, so the file must hold what
    // the tables show.
    if (isModified() || path_.isEmpty()) {
        const int answer =
            platform::MsgBox(QStringLiteral("この停留所から乗るには、路線データを保存します。保存しますか？"),
                             platform::mb::YesNo | platform::mb::Question, WindowTitle, this);
        if (answer != platform::mb::Yes) return;
        if (!save()) return;
    }
    // The reset yields (its lamp test): a second press meanwhile starts no second ride.
    if (riding_) return;
    riding_ = true;
    studio::rideFromStop(program_, this, path_, row);
    riding_ = false;
}

// Hands over the document as it stands in memory, so unlike the ride it needs no save first. The
// path may be empty for a new route.
void RouteEditor::makeAnnouncements() {
    commitTyping();
    studio::makeAnnouncements(program_, this, document(), path_);
}

void RouteEditor::importGtfs() {
    // The import replaces the route on display, so unsaved changes are settled before its dialog
    // opens.
    if (!maybeSave()) return;
    std::optional<studio::ImportedDocument> imported = studio::importGtfs(program_, this);
    // No result leaves the present route, its path and its undo history untouched.
    if (!imported) return;
    // Counted now, because the document is moved away in the next step.
    const int stops = imported->doc.rowCount();
    setDocument(std::move(imported->doc), QString());
    suggestedName_ = imported->suggestedName;
    // Has to follow setDocument, which clears this flag. The title is then renewed, as setDocument
    // wrote it without the star.
    unsavedImport_ = true;
    updateTitle();
    // The dialog with its messages is gone: say what was read and what comes next.
    const QString name = suggestedName_.isEmpty() ? QStringLiteral("系統番号") : suggestedName_;
    // For 24 stops and the suggested name 12, the message reports 24 and asks for 「12.hy3」.
    // Without a suggestion, the word 系統番号 stands in the name's place.
    showStatus(
        QStringLiteral("GTFS-JP から %1 停留所を読み込みました。集中操作盤で使うには、運賃データフォルダーに"
                       "「%2.hy3」の名前で保存してください（Ctrl+S）。")
            .arg(stops)
            .arg(name));
}

// Returns true whenever --edit is among the arguments, whether or not a file follows or could be
// opened. "--edit a.hy3" opens that file or starts it anew, while "--edit" alone or followed by
// another "--" option just shows the editor.
bool openEditorFromArguments(Program& program, const QStringList& arguments) {
    const qsizetype at = arguments.indexOf(QStringLiteral("--edit"));
    if (at < 0) return false;
    RouteEditor& editor = program.showRouteEditor();
    if (at + 1 < arguments.size() && !arguments[at + 1].startsWith(QStringLiteral("--"))) {
        const QFileInfo file(arguments[at + 1]);
        // A route not made yet starts empty and is saved under that name.
        if (file.exists())
            editor.openFile(file.absoluteFilePath());
        else
            editor.newDocument(file.absoluteFilePath());
    }
    return true;
}

} // namespace windows
