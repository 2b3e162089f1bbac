#pragma once
// The route editor's table: one row per stop, the columns 停留所名, よみ,
// 整理券番号 and then the data columns 1..30 (or 1..150 when the extra columns
// are shown). The table never changes the document itself: a typed cell
// becomes a model::RouteEdit handed to 'submit' (the editor's undo stack),
// which applies it and tells the table what changed.
#include "model/RouteDocument.h"

#include <QAbstractTableModel>
#include <functional>
#include <optional>

namespace windows {

class RouteEditorModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    // Columns of the table before the data columns.
    static constexpr int NameColumn = 0;
    static constexpr int ReadingColumn = 1;
    static constexpr int TicketColumn = 2;
    static constexpr int FirstDataColumn = 3;

    explicit RouteEditorModel(QObject* parent = nullptr);

    const model::RouteDocument& document() const { return doc_; }
    // The document to apply an edit to; call changed() after.
    model::RouteDocument& mutableDocument() { return doc_; }
    // A new document in place of the old (a file opened, 新規).
    void setDocument(model::RouteDocument doc);
    // After an edit: repaints the cells (only 'cell' when the edit is known to
    // touch that one alone), or rebuilds the rows when their number changed.
    void changed(int rowsBefore, int cellRow = -1, int cellColumn = -1);
    // The cell of the edit a typed value is making (set while submit runs), else (-1, -1).
    std::pair<int, int> typedCell() const { return typedCell_; }

    // The document's column (-1 name, -2 reading, 0 ticket, 1..150 data) of a table column, and back.
    static int documentColumn(int tableColumn);
    static int tableColumn(int documentColumn);

    bool extraColumns() const { return extraColumns_; }
    void setExtraColumns(bool on);
    // The fares shown as the late-night fare; the data stays as it is.
    bool lateNightPreview() const { return lateNight_; }
    void setLateNightPreview(bool on);

    // Where a typed cell goes; false when it was refused (the message in 'why').
    std::function<bool(model::RouteEditPtr)> submit;
    // A typed value that makes no edit: the reason, for the status bar.
    std::function<void(const QString&)> refused;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

  private:
    model::RouteDocument doc_;
    bool extraColumns_ = false;
    bool lateNight_ = false;
    std::pair<int, int> typedCell_{-1, -1};
};

// A number as a user types it: half- or full-width digits and minus signs,
// blanks around it; 「×」 is the marker −1. Nothing when it is no whole number.
std::optional<int> parseCellNumber(const QString& text);

} // namespace windows
