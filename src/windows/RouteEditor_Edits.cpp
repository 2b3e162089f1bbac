// The route editor's edits: every change is a model::RouteEdit on the undo
// stack, made from the selection, so undo and redo give back exactly the
// document before and after.
#include "platform/Services.h"
#include "windows/ControlNames.h"
#include "windows/RouteEditor.h"
#include "windows/RouteEditorModel.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableView>
#include <QUndoCommand>
#include <QUndoStack>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

namespace windows {

namespace {

// Puts one edit on the undo stack. QUndoStack::push() calls redo() at once, so the first
// application of an edit happens there too. It owns the edit but only refers to the table, which
// must outlive the stack's commands.
class EditCommand : public QUndoCommand {
  public:
    // The edit must not be null. Its text is read before the pointer is moved, which holds because
    // a base class is initialised before the members.
    EditCommand(RouteEditorModel& table, model::RouteEditPtr edit, std::function<void()> restoreCursor)
        : QUndoCommand(edit->text()), table_(table), edit_(std::move(edit)),
          restoreCursor_(std::move(restoreCursor)), cell_(table.typedCell()) {}
    void redo() override {
        // Counted before the edit is applied, since changed() compares it with the count
        // afterwards to choose between a repaint and a reset.
        const int before = table_.document().rowCount();
        edit_->apply(table_.mutableDocument());
        table_.changed(before, cell_.first, cell_.second);
        // The first time the caller places the cursor itself.
        if (done_ && restoreCursor_) restoreCursor_();
        done_ = true;
    }
    void undo() override {
        const int before = table_.document().rowCount();
        edit_->revert(table_.mutableDocument());
        table_.changed(before, cell_.first, cell_.second);
        // The cursor comes last: if the row count changed, changed() has just reset the model and
        // the view has lost its current cell.
        if (restoreCursor_) restoreCursor_();
    }

  private:
    RouteEditorModel& table_;
    model::RouteEditPtr edit_;
    std::function<void()> restoreCursor_;
    // The one cell a typed value changes; (-1, -1) for edits of more.
    std::pair<int, int> cell_;
    // Set by the first redo(), the one run by push(), to tell it from a redo after an undo.
    bool done_ = false;
};

// The widest line of clipboard text, in cells.
int textWidth(const QString& text) {
    // A line holds one cell more than it has tabs: "a\tb\nc" has lines of 2 and 1 cells and gives
    // 2.
    int width = 0;
    for (const QStringView line : QStringView(text).split(QLatin1Char('\n')))
        width = std::max(width, static_cast<int>(line.count(QLatin1Char('\t'))) + 1);
    return width;
}

// A newline at the end closes the last row instead of opening another, so "a\nb" and "a\nb\n" both
// count as 2 rows.
int textRows(const QString& text) {
    int rows = static_cast<int>(text.count(QLatin1Char('\n')));
    if (!text.endsWith(QLatin1Char('\n'))) ++rows;
    return rows;
}

} // namespace

// Takes over the edit, applies it by pushing it, and returns false for a null one. Callers place
// the cursor themselves afterwards; the lambda serves later undo and redo.
bool RouteEditor::pushEdit(model::RouteEditPtr edit) {
    if (!edit) return false;
    // Read before the push, because applying the edit can reset the table and lose the current
    // cell.
    const int row = currentRow();
    const int column = stops_->selectionModel()->currentIndex().column();
    undo_->push(new EditCommand(*model_, std::move(edit), [this, row, column] {
        // With no rows the upper bound below would be -1, under the lower bound 0, which
        // std::clamp does not allow.
        if (document().rowCount() == 0) return;
        // Undo or redo can leave fewer rows or columns than there were when the edit was made: a
        // remembered row 9 in a document of 7 rows becomes row 6. A missing cursor, -1, becomes 0.
        const int r = std::clamp(row, 0, document().rowCount() - 1);
        goToTableCell(r, std::clamp(column, 0, model_->columnCount() - 1));
    }));
    return true;
}

namespace {
// The edit, or the reason it was refused in the status bar.
bool refusedWith(QStatusBar* bar, const model::RouteEditPtr& edit, const QString& why) {
    // True means there is no edit and the caller should stop. The reason stays in the status bar
    // for 8 seconds.
    if (edit) return false;
    bar->showMessage(why, 8000);
    return true;
}
} // namespace

void RouteEditor::addStop() {
    // Comes first in these commands, before the cursor, selection or document is read, so that
    // whatever it commits is part of what the edit is built on.
    commitTyping();
    const int row = currentRow();
    // The new stop goes below the current one, or to the end when there is none: row 4 gives 5, no
    // row in a document of 10 gives 10.
    const int at = row < 0 ? document().rowCount() : row + 1;
    QString why;
    model::RouteEditPtr edit = model::edits::insertStops(document(), at, 1, &why);
    if (refusedWith(statusBar(), edit, why)) return;
    pushEdit(std::move(edit));
    goToTableCell(at, RouteEditorModel::NameColumn);
}

void RouteEditor::insertStop() {
    commitTyping();
    // The new stop takes the current row's place and pushes that row down. Without a current row
    // it goes to the top.
    const int at = std::max(currentRow(), 0);
    QString why;
    model::RouteEditPtr edit = model::edits::insertStops(document(), at, 1, &why);
    if (refusedWith(statusBar(), edit, why)) return;
    pushEdit(std::move(edit));
    goToTableCell(at, RouteEditorModel::NameColumn);
}

// The set counts a row once however many of its cells are selected, and keeps the rows ascending,
// so callers can take front() as the topmost and back() as the lowest.
std::vector<int> RouteEditor::selectedRows() const {
    std::set<int> rows;
    for (const QModelIndex& i : stops_->selectionModel()->selectedIndexes())
        rows.insert(i.row());
    // Without a selection the cursor's row stands in, so the result is empty only when there is no
    // current row either.
    if (rows.empty() && currentRow() >= 0) rows.insert(currentRow());
    return {rows.begin(), rows.end()};
}

void RouteEditor::removeStops() {
    commitTyping();
    const std::vector<int> rows = selectedRows();
    if (rows.empty()) return;
    QString why;
    model::RouteEditPtr edit = model::edits::removeStops(document(), rows, &why);
    if (refusedWith(statusBar(), edit, why)) return;
    pushEdit(std::move(edit));
    // The row that followed the removed ones has moved up to the first removed index. Removing
    // rows 3 and 4 of 10 puts the cursor on 3; removing 8 and 9 leaves 8 rows, so it goes to 7.
    if (document().rowCount() > 0) goToTableCell(std::min(rows.front(), document().rowCount() - 1), 0);
}

// Selects whole rows after a move while keeping the cursor in its column. A single row gets only
// the cursor.
void RouteEditor::selectRows(int first, int count) {
    QItemSelectionModel* s = stops_->selectionModel();
    const int column = std::max(s->currentIndex().column(), 0);
    // The cursor moves before the rows are selected, because ClearAndSelect replaces whatever
    // selection that move leaves, while select() itself does not move the current cell.
    goToTableCell(first, column);
    if (count > 1)
        s->select(QItemSelection(model_->index(first, 0),
                                 model_->index(first + count - 1, model_->columnCount() - 1)),
                  QItemSelectionModel::ClearAndSelect);
}

void RouteEditor::moveUp() {
    commitTyping();
    const std::vector<int> rows = selectedRows();
    // Row 0 has nothing above it to change places with.
    if (rows.empty() || rows.front() == 0) return;
    // A selection with gaps moves as one block: rows 2 and 5 give first 2 and count 4, so rows 3
    // and 4 go along.
    const int first = rows.front(), count = rows.back() - rows.front() + 1;
    QString why;
    model::RouteEditPtr edit = model::edits::moveStops(document(), first, count, first - 1, &why);
    if (refusedWith(statusBar(), edit, why)) return;
    pushEdit(std::move(edit));
    selectRows(first - 1, count);
}

void RouteEditor::moveDown() {
    commitTyping();
    const std::vector<int> rows = selectedRows();
    // The row just below the block is the one it passes, so a block that reaches the last row
    // stays.
    if (rows.empty() || rows.back() + 1 >= document().rowCount()) return;
    const int first = rows.front(), count = rows.back() - rows.front() + 1;
    QString why;
    // The target is the block's new first row, not the row it passes: rows 2 to 4 moving down get
    // target 3.
    model::RouteEditPtr edit = model::edits::moveStops(document(), first, count, first + 1, &why);
    if (refusedWith(statusBar(), edit, why)) return;
    pushEdit(std::move(edit));
    selectRows(first + 1, count);
}

void RouteEditor::duplicateStop() {
    commitTyping();
    const int row = currentRow();
    if (row < 0) return;
    QString why;
    model::RouteEditPtr edit = model::edits::duplicateStop(document(), row, &why);
    if (refusedWith(statusBar(), edit, why)) return;
    pushEdit(std::move(edit));
    // The added row has reset the model, so there may be no current cell; max() turns its column
    // -1 into 0.
    goToTableCell(row + 1, std::max(stops_->selectionModel()->currentIndex().column(), 0));
}

// Gives the rectangle around the selection in table coordinates, including unselected cells inside
// it: cells (2, 3) and (4, 6) give row 2, 3 rows, column 3, 4 columns. Without a selection the
// current cell is a block of its own. When there is neither, it returns false and leaves the
// arguments unset, so a caller that goes on must fill them in.
bool RouteEditor::selectedBlock(int& row, int& rows, int& column, int& columns) const {
    const QModelIndexList selected = stops_->selectionModel()->selectedIndexes();
    if (selected.isEmpty()) {
        const QModelIndex i = stops_->selectionModel()->currentIndex();
        if (!i.isValid()) return false;
        row = i.row();
        column = i.column();
        rows = columns = 1;
        return true;
    }
    int top = INT_MAX, bottom = -1, left = INT_MAX, right = -1;
    for (const QModelIndex& i : selected) {
        top = std::min(top, i.row());
        bottom = std::max(bottom, i.row());
        left = std::min(left, i.column());
        right = std::max(right, i.column());
    }
    row = top;
    rows = bottom - top + 1;
    column = left;
    columns = right - left + 1;
    return true;
}

void RouteEditor::copy() {
    commitTyping();
    int row, rows, column, columns;
    if (!selectedBlock(row, rows, column, columns)) return;
    // Only the left edge is translated to a document column; the width is passed on as the table
    // counts it.
    const QString text =
        model::copyText(document(), row, rows, RouteEditorModel::documentColumn(column), columns);
    platform::desktop().setClipboardText(text);
    showStatus(QStringLiteral("%1 行 × %2 列をコピーしました。").arg(rows).arg(columns));
}

void RouteEditor::cut() {
    copy();
    // Clearing is an ordinary edit, so undo brings the cells back while the clipboard keeps the
    // copied text.
    clearSelectedCells(QStringLiteral("切り取り"));
}

// A refusal goes through showMessage() rather than the status bar, with a general sentence when no
// reason was given.
bool RouteEditor::pasteText(int row, int tableColumn, const QString& text) {
    QString why;
    model::RouteEditPtr edit =
        model::edits::pasteText(document(), row, RouteEditorModel::documentColumn(tableColumn), text, &why);
    if (!edit) {
        showMessage(why.isEmpty() ? QStringLiteral("貼り付けられません。") : why, platform::mb::Exclamation);
        return false;
    }
    pushEdit(std::move(edit));
    // The pasted block stays selected.
    const int rows = textRows(text);
    const int width = textWidth(text);
    goToTableCell(row, tableColumn);
    // The counts are read after the push, so they include rows the paste itself added. The
    // minimums stop the selection at the table's edge: 5 lines pasted at row 8 of a document that
    // ends with 10 rows select up to row 9.
    stops_->selectionModel()->select(
        QItemSelection(model_->index(row, tableColumn),
                       model_->index(std::min(row + rows, document().rowCount()) - 1,
                                     std::min(tableColumn + width, model_->columnCount()) - 1)),
        QItemSelectionModel::ClearAndSelect);
    return true;
}

void RouteEditor::paste() {
    commitTyping();
    const QString text = platform::desktop().clipboardText();
    if (text.isEmpty()) return;
    const QModelIndex i = stops_->selectionModel()->currentIndex();
    int row = 0, column = 0, rows = 0, columns = 0;
    // With neither a selection nor a current cell the paste starts at the top left.
    if (!selectedBlock(row, rows, column, columns)) {
        row = 0;
        column = i.isValid() ? i.column() : 0;
    }
    // The pasted block may run into columns 31..150: show them.
    if (column + textWidth(text) > RouteEditorModel::FirstDataColumn + model::RouteDocument::FareColumns)
        extraColumnsAction_->setChecked(true);
    // Runs after the extra columns are shown, since pasteText() limits its selection to the
    // columns visible by then. Starting at table column 3, a text 31 cells wide reaches 34, past
    // the 33 columns of the short table.
    pasteText(row, column, text);
}

void RouteEditor::deleteCells() {
    clearSelectedCells(QStringLiteral("セルの消去"));
}

// Shared by cutting and deleting, which differ only in the text handed to the edit.
void RouteEditor::clearSelectedCells(const QString& text) {
    commitTyping();
    int row, rows, column, columns;
    if (!selectedBlock(row, rows, column, columns)) return;
    QString why;
    model::RouteEditPtr edit = model::edits::clearCells(
        document(), row, rows, RouteEditorModel::documentColumn(column), columns, text, &why);
    if (refusedWith(statusBar(), edit, why)) return;
    pushEdit(std::move(edit));
}

void RouteEditor::setExtraColumns(bool on) {
    if (extraColumnsAction_->isChecked() != on) {
        extraColumnsAction_->setChecked(on); // comes back here through its toggle
        return;
    }
    // Remembered before the columns change, because removing them can move or drop the current
    // cell. A cursor in column 100 then ends in column 32, the last one left.
    const QModelIndex current = stops_->selectionModel()->currentIndex();
    model_->setExtraColumns(on);
    if (current.isValid())
        goToTableCell(current.row(), std::min(current.column(), model_->columnCount() - 1));
}

void RouteEditor::setLateNightPreview(bool on) {
    // The action leads, as in setExtraColumns(): a differing state is set on it first, and the
    // call that follows from its toggle finds both equal and does the work.
    if (lateNightAction_->isChecked() != on) {
        lateNightAction_->setChecked(on);
        return;
    }
    model_->setLateNightPreview(on);
    showStatus(on ? QStringLiteral("運賃を深夜料金で表示しています（データは変わりません。この間、運賃のセル"
                                   "は入力できません）。")
                  : QString());
}

// 運賃を埋める…: a fare for every selected fare cell, fares by stops
// travelled, or a row's fares copied to the selected rows.
void RouteEditor::fillPattern() {
    commitTyping();
    int row, rows, column, columns;
    // With nothing to go by, the range is every stop and fares 1 to 30.
    if (!selectedBlock(row, rows, column, columns)) {
        row = 0;
        rows = document().rowCount();
        column = RouteEditorModel::FirstDataColumn;
        columns = model::RouteDocument::FareColumns;
    }
    // The fare part of the selection; rows selected in the stop table alone mean fares 1..30.
    if (column + columns <= RouteEditorModel::FirstDataColumn) {
        column = RouteEditorModel::FirstDataColumn;
        columns = model::RouteDocument::FareColumns;
    } else if (column < RouteEditorModel::FirstDataColumn) {
        // Columns left of the fares are cut off the front: table columns 1 to 5 start as column 1,
        // width 5, and become column 3, width 3.
        columns -= RouteEditorModel::FirstDataColumn - column;
        column = RouteEditorModel::FirstDataColumn;
    }
    // Rows stay counted from 0 while the column becomes the document's number from 1, which is why
    // the label below adds 1 to the row only.
    const model::CellRange range{row, rows, RouteEditorModel::documentColumn(column), columns};

    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("fillDialog"));
    dialog.setWindowTitle(QStringLiteral("運賃を埋める"));
    dialog.setFont(font());
    auto* layout = new QVBoxLayout(&dialog);
    // 「3 行目」 for one row, 「3〜5 行目」 for several; the columns alike.
    const auto span = [](int first, int count) {
        return count > 1 ? QStringLiteral("%1〜%2").arg(first).arg(first + count - 1)
                         : QString::number(first);
    };
    auto* where = new QLabel(
        QStringLiteral("%1 行目、列 %2").arg(span(row + 1, rows), span(range.column, columns)), &dialog);
    layout->addWidget(where);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    auto* kind = new QComboBox(&dialog);
    kind->addItems({QStringLiteral("一律の運賃"), QStringLiteral("乗った停留所の数で上がる運賃"),
                    QStringLiteral("ほかの行の運賃をコピー")});
    form->addRow(QStringLiteral("埋め方(&K)"), kind);
    auto spin = [&dialog](int lo, int hi, int v) {
        auto* s = new QSpinBox(&dialog);
        // The range must be set before the value: a spin box clamps to its range, whose default
        // maximum is 99, so 170 would be cut down.
        s->setRange(lo, hi);
        s->setValue(v);
        return s;
    };
    // -1 is allowed so that a block can be filled with the marker; 32767 is the largest value a
    // 16-bit cell holds.
    QSpinBox* fare = spin(-1, 32767, 170);
    QSpinBox* base = spin(-1, 32767, 170);
    QSpinBox* step = spin(-32768, 32767, 30);
    QSpinBox* every = spin(1, 301, 1);
    // Counted from 1 like the row headers, starting at the top selected row. The max() keeps the
    // range valid for an empty document.
    QSpinBox* from = spin(1, std::max(document().rowCount(), 1), row + 1);
    form->addRow(QStringLiteral("運賃(&F)"), fare);
    form->addRow(QStringLiteral("初乗り(&B)"), base);
    form->addRow(QStringLiteral("上がる額(&S)"), step);
    form->addRow(QStringLiteral("何停留所ごと(&E)"), every);
    form->addRow(QStringLiteral("コピー元の行(&R)"), from);
    // Shows only the fields of the chosen kind. The numbers follow the order of addItems() above
    // and must agree with the switch after the dialog.
    auto show = [&](int k) {
        form->setRowVisible(fare, k == 0);
        form->setRowVisible(base, k == 1);
        form->setRowVisible(step, k == 1);
        form->setRowVisible(every, k == 1);
        form->setRowVisible(from, k == 2);
    };
    connect(kind, &QComboBox::currentIndexChanged, &dialog, show);
    // The combo box chose its first entry before the signal was connected, so the first layout has
    // to be set by hand.
    show(0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    nameControl(kind, QStringLiteral("fillKind"), QStringLiteral("埋め方"));
    nameControl(fare, QStringLiteral("fillFare"), QStringLiteral("運賃"));
    nameControl(base, QStringLiteral("fillBase"), QStringLiteral("初乗り"));
    nameControl(step, QStringLiteral("fillStep"), QStringLiteral("上がる額"));
    nameControl(every, QStringLiteral("fillEvery"), QStringLiteral("何停留所ごと"));
    nameControl(from, QStringLiteral("fillFrom"), QStringLiteral("コピー元の行"));
    nameControl(where, QStringLiteral("fillRange"), QStringLiteral("埋める範囲"));
    nameControl(buttons, QStringLiteral("fillButtons"), QStringLiteral("OK とキャンセル"));
    platform::desktop().runModal(dialog);
    // Nothing has touched the document so far, so cancelling leaves no undo step.
    if (dialog.result() != QDialog::Accepted) return;

    QString why;
    model::RouteEditPtr edit;
    switch (kind->currentIndex()) {
    case 0:
        edit = model::edits::fillFlat(document(), range, fare->value(), &why);
        break;
    case 1:
        edit = model::edits::fillSteps(document(), range, base->value(), step->value(), every->value(), &why);
        break;
    default: {
        std::vector<int> to;
        // The source row is left out of its own targets. With rows 2 to 4 selected and 3 entered,
        // the source is row 2 and the targets are 3 and 4. The selected columns play no part in
        // this kind.
        for (int r = row; r < row + rows; ++r)
            if (r != from->value() - 1) to.push_back(r);
        edit = model::edits::copyRow(document(), from->value() - 1, to, &why);
        break;
    }
    }
    if (!edit) {
        showMessage(why, platform::mb::Exclamation);
        return;
    }
    pushEdit(std::move(edit));
}

} // namespace windows
