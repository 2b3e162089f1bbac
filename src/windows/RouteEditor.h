#pragma once
// 路線データ編集: the route editor window. The stop table (停留所名, よみ,
// 整理券番号) on the left and the fare grid (data columns 1..30, 31..150 on
// demand) on the right are two views of one table, sharing its rows, its
// selection and its vertical scrolling; the checks list under them is
// refreshed after each edit and jumps to the cell a finding is about. Every
// change is a model::RouteEdit on the undo stack. Files go through the
// platform's dialogs and message boxes, so tests drive the window headless.
#include "model/RouteChecks.h"
#include "model/RouteDocument.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace platform {
class HScrollBar;
}

class QAction;
class QLabel;
class QListWidget;
class QKeySequence;
class QTableView;
class QTimer;
class QUndoStack;

namespace windows {

class Program;
class RouteEditorModel;

class RouteEditor : public QMainWindow {
    Q_OBJECT
  public:
    explicit RouteEditor(Program& program, QWidget* parent = nullptr);
    ~RouteEditor() override;

    const model::RouteDocument& document() const;
    // The .hy3 file the document was opened from or last saved to; empty for a new one.
    const QString& filePath() const { return path_; }
    bool isModified() const;
    QUndoStack& undoStack() { return *undo_; }

    // The views and the list, for tests and the guide's pictures.
    QTableView* stopTable() const { return stops_; }
    QTableView* fareGrid() const { return fares_; }
    QListWidget* checksList() const { return checks_; }
    RouteEditorModel& tableModel() const { return *model_; }

    // Files. Each asks before unsaved changes are lost; false when nothing was done.
    // 新規; with a path, the new route is saved there (a file not made yet).
    bool newDocument(const QString& hy3Path = QString());
    bool open();                           // 開く…: asks for the file
    bool openFile(const QString& hy3Path); // without asking for the file (still asks about changes)
    bool save();                           // 上書き保存 (名前を付けて保存… for a new document)
    bool saveAs();
    bool saveTo(const QString& hy3Path);
    bool importCsv();
    bool exportCsv();
    // Whether the current changes may go: saved, discarded or there are none.
    // False when the user cancelled (or the save failed).
    bool maybeSave();
    // Takes the cell being typed in as it stands (each action does this first).
    void commitTyping();

    // Edits. Each goes on the undo stack; false (with the reason shown in the
    // status bar) when the edit does not fit the document.
    bool pushEdit(model::RouteEditPtr edit);
    void addStop();     // a stop after the current row (at the end without one)
    void insertStop();  // a stop before the current row
    void removeStops(); // the selected rows
    void moveUp();
    void moveDown();
    void duplicateStop();
    void fillPattern(); // the fill dialog, on the selected fare cells
    void cut();
    void copy();
    void paste();
    void deleteCells(); // the selected cells to 0 (names and readings to empty)
    void setExtraColumns(bool on);
    void setLateNightPreview(bool on);

    // The hooks: this stop on the panel, a ride from it, the announcements, GTFS-JP.
    void rideFromCurrentStop();
    void makeAnnouncements();
    void importGtfs();

    // The current cell: row (0-based, -1 none) and the document's column.
    int currentRow() const;
    int currentColumn() const;
    // Makes the cell current in the view that shows it, and gives it the focus.
    void goToCell(int row, int documentColumn);

    // The checks as last refreshed, one per item of the list.
    const std::vector<model::RouteFinding>& findings() const { return findings_; }
    // Refreshes the checks now (they refresh by themselves after each edit,
    // once the events pending have run).
    void refreshChecks();
    // Jumps to the cell of finding i.
    void goToFinding(int i);
    model::RouteCheckSettings checkSettings() const;

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* e) override;

  private:
    void buildWidgets();
    void buildMenus();
    void nameControls();
    void documentChanged();
    void updateTitle();
    void updateActions();
    void setDocument(model::RouteDocument doc, const QString& path);
    void showMessage(const QString& text, int icon);
    void showStatus(const QString& text);
    void applyColumns();
    std::array<platform::HScrollBar*, 2> consoleScrollBars() const;
    void clearSelectedCells(const QString& undoText);
    void fitStopTable();
    QAction* makeAction(const QString& objectName, const QString& text, const QKeySequence& key,
                        void (RouteEditor::*slot)() = nullptr);
    void goToTableCell(int row, int tableColumn);
    void stepCell(bool forward);
    void stepDown();
    void selectRows(int first, int count);
    // The selection as a rectangle of table columns; false when nothing is selected.
    bool selectedBlock(int& row, int& rows, int& column, int& columns) const;
    std::vector<int> selectedRows() const;
    bool writeFiles(const QString& hy3Path);
    bool pasteText(int row, int tableColumn, const QString& text);
    QString fileFilter() const;

    Program& program_;
    RouteEditorModel* model_ = nullptr;
    QUndoStack* undo_ = nullptr;
    QTableView* stops_ = nullptr;
    QTableView* fares_ = nullptr;
    QListWidget* checks_ = nullptr;
    QLabel* checksLabel_ = nullptr;
    QTimer* checkTimer_ = nullptr;
    QTimer* previewTimer_ = nullptr;
    QAction* addAction_ = nullptr;
    QAction* insertAction_ = nullptr;
    QAction* removeAction_ = nullptr;
    QAction* upAction_ = nullptr;
    QAction* downAction_ = nullptr;
    QAction* duplicateAction_ = nullptr;
    QAction* fillAction_ = nullptr;
    QAction* rideAction_ = nullptr;
    QAction* announceAction_ = nullptr;
    QAction* gtfsAction_ = nullptr;
    QAction* extraColumnsAction_ = nullptr;
    QAction* lateNightAction_ = nullptr;
    std::vector<model::RouteFinding> findings_;
    QString path_;
    int lastPreviewRow_ = -1;
    int stopTableWidth_ = 0;
    bool riding_ = false; // 「この停留所から乗る」 is running
    // A document imported (CSV, GTFS-JP) and not saved yet: changed, with nothing to undo.
    bool unsavedImport_ = false;
    QString suggestedName_; // for the save dialog of an imported document
};

// `MFD-3010 --edit [ROUTE.hy3]`: the program's arguments (the program's own
// name first); with --edit the editor opens, on the file when one follows.
// False when the arguments ask for no editor.
bool openEditorFromArguments(Program& program, const QStringList& arguments);

} // namespace windows
