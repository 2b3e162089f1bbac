/*
 * Maps the stops of a route document onto a Qt table and turns a typed cell into an edit instead
 * of writing to the document. data() and setData() both translate the view's column through
 * documentColumn(), because the table puts texts, ticket and fares side by side while the document
 * numbers them -1, -2, 0 and upwards. Whoever applies an edit must then call changed() with the
 * row count from before it, or the view keeps showing old cells. The extra-column and late-night
 * flags alter what is shown and what can be typed, not the stored values.
 */
#include "windows/RouteEditorModel.h"
#include "model/StopDisplay.h"

#include <QBrush>
#include <QColor>

namespace windows {

namespace {

// The marker −1 (a fare the unit does not show) in the grid: a cross on grey.
const QString MarkerText = QStringLiteral("×");
const QColor MarkerBackground(0xE4, 0xE4, 0xE4);
const QColor MarkerForeground(0x70, 0x70, 0x70);
const QColor ZeroForeground(0xA8, 0xA8, 0xA8);
// The late-night preview tints the fares, so nobody takes them for the data.
const QColor LateNightBackground(0xE6, 0xEE, 0xFA);

} // namespace

// Folds full-width characters to ASCII one by one and lets toInt() judge the result, so 「１２０」 and
// "120" both give 120. Empty text, "1.5", "1 2" and numbers beyond int give nothing. Whether the
// number fits a cell is not checked here.
std::optional<int> parseCellNumber(const QString& typed) {
    QString text;
    for (QChar ch : typed.trimmed()) {
        const char16_t u = ch.unicode();
        // The full-width digits are consecutive code points, so the distance from 「０」 is the
        // digit's value: 「７」 is 7 away and becomes '7'.
        if (u >= u'０' && u <= u'９')
            text += QChar(u'0' + (u - u'０'));
        else if (u == u'－' || u == u'−' || u == u'ー')
            text += QLatin1Char('-');
        else if (u == u'＋')
            text += QLatin1Char('+');
        else
            text += ch;
    }
    text = text.trimmed();
    // Must come before toInt(), which would refuse a cross.
    if (text == MarkerText || text == QStringLiteral("✕")) return -1;
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok) return std::nullopt;
    return v;
}

RouteEditorModel::RouteEditorModel(QObject* parent) : QAbstractTableModel(parent) {}

// The reset makes attached views drop their selection and current cell, so a caller that wants a
// cursor has to place it again.
void RouteEditorModel::setDocument(model::RouteDocument doc) {
    beginResetModel();
    doc_ = std::move(doc);
    endResetModel();
}

// An equal row count is taken to mean that only cell contents changed. With the default (-1, -1)
// the whole table is repainted.
void RouteEditorModel::changed(int rowsBefore, int cellRow, int cellColumn) {
    if (rowsBefore != doc_.rowCount()) {
        beginResetModel();
        endResetModel();
        return;
    }
    // An undo can name a cell in a column that has been hidden since the edit. The bounds check
    // sends that case to the full repaint below instead of building an invalid index.
    if (cellRow >= 0 && cellRow < rowCount() && cellColumn >= 0 && cellColumn < columnCount()) {
        const QModelIndex cell = index(cellRow, cellColumn);
        emit dataChanged(cell, cell);
        return;
    }
    // An empty table has no last cell to name, so nothing is emitted.
    if (doc_.rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int RouteEditorModel::documentColumn(int tableColumn) {
    return model::columnAtPosition(tableColumn);
}

int RouteEditorModel::tableColumn(int documentColumn) {
    // A finding about a whole row (-3) points at its name.
    return documentColumn < model::ReadingColumn ? NameColumn : model::positionOfColumn(documentColumn);
}

void RouteEditorModel::setExtraColumns(bool on) {
    if (on == extraColumns_) return;
    // With 3 leading columns, 30 fares and 150 data columns, shown is 33 and all is 153, so table
    // columns 33 to 152 come and go.
    const int shown = FirstDataColumn + model::RouteDocument::FareColumns;
    const int all = FirstDataColumn + model::RouteDocument::DataColumns;
    if (on) {
        // The flag flips between begin and end because columnCount() reads it: Qt expects the old
        // count up to begin and the new one by end.
        beginInsertColumns({}, shown, all - 1);
        extraColumns_ = true;
        endInsertColumns();
    } else {
        beginRemoveColumns({}, shown, all - 1);
        extraColumns_ = false;
        endRemoveColumns();
    }
}

void RouteEditorModel::setLateNightPreview(bool on) {
    if (on == lateNight_) return;
    lateNight_ = on;
    // Names, readings and ticket numbers look the same in both modes, so the repaint starts at the
    // first data column. The headers follow because their tooltips mention the preview.
    if (doc_.rowCount() > 0)
        emit dataChanged(index(0, FirstDataColumn), index(rowCount() - 1, columnCount() - 1));
    emit headerDataChanged(Qt::Horizontal, FirstDataColumn, columnCount() - 1);
}

int RouteEditorModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a table have no children.
    return parent.isValid() ? 0 : doc_.rowCount();
}

int RouteEditorModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return FirstDataColumn +
           (extraColumns_ ? model::RouteDocument::DataColumns : model::RouteDocument::FareColumns);
}

QVariant RouteEditorModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= doc_.rowCount()) return {};
    const model::RouteStop& stop = doc_.stops[static_cast<size_t>(index.row())];
    const int c = documentColumn(index.column());
    // Negative document columns are the two texts. They use the view's defaults for alignment,
    // colours and tooltip.
    if (c < 0) {
        if (role == Qt::DisplayRole || role == Qt::EditRole) return c == -1 ? stop.name : stop.reading;
        return {};
    }
    // Fares are numbered from 1 but stored from 0, so document column 1 reads data[0].
    const int16_t value = c == 0 ? stop.ticket : stop.data[static_cast<size_t>(c - 1)];
    // The ticket column is excluded from marker, zero and preview styling: a -1 there is displayed
    // as the number -1.
    const bool fare = c > 0;
    switch (role) {
    case Qt::DisplayRole:
        // The marker is tested before the preview here and in the other roles, so a -1 is never
        // put through the late-night conversion.
        if (fare && value == -1) return MarkerText;
        if (fare && lateNight_) return model::lateNightFare(value);
        return static_cast<int>(value);
    case Qt::EditRole:
        // As text, so the cell is typed in a text box (full-width digits, 「×」 for −1).
        return QString::number(value);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(
            Qt::Alignment(fare && value == -1 ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter));
    case Qt::BackgroundRole:
        if (fare && value == -1) return QBrush(MarkerBackground);
        if (fare && lateNight_) return QBrush(LateNightBackground);
        return {};
    case Qt::ForegroundRole:
        if (fare && value == -1) return QBrush(MarkerForeground);
        // The fares stand out of the columns no ticket uses.
        if (fare && value == 0) return QBrush(ZeroForeground);
        return {};
    case Qt::ToolTipRole:
        if (fare && value == -1) return QStringLiteral("−1: この運賃は表示しません");
        if (fare && lateNight_) return QStringLiteral("深夜料金の表示（データは %1）").arg(value);
        return {};
    default:
        return {};
    }
}

QVariant RouteEditorModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical) {
        if (role == Qt::DisplayRole) return section + 1;
        return {};
    }
    if (role == Qt::DisplayRole) {
        switch (section) {
        case NameColumn:
            return QStringLiteral("停留所名");
        case ReadingColumn:
            return QStringLiteral("よみ");
        case TicketColumn:
            return QStringLiteral("整理券番号");
        default:
            // Section 3 is headed 1, matching the document's own column number.
            return section - FirstDataColumn + 1;
        }
    }
    if (role == Qt::ToolTipRole && section >= FirstDataColumn) {
        const int c = section - FirstDataColumn + 1;
        QString tip =
            c <= 30 ? QStringLiteral("列 %1: 整理券 %1 の運賃").arg(c) : QStringLiteral("列 %1").arg(c);
        if (lateNight_) tip += QStringLiteral("（深夜料金で表示中）");
        return tip;
    }
    return {};
}

Qt::ItemFlags RouteEditorModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // The preview shows other numbers than the data: typing over them would
    // be typing blind.
    if (!(lateNight_ && index.column() >= FirstDataColumn)) f |= Qt::ItemIsEditable;
    return f;
}

// True only when submit accepted the edit. An unchanged value returns false silently, while an
// unreadable number or a refused edit also reports through refused.
bool RouteEditorModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || !submit) return false;
    const int row = index.row();
    const int c = documentColumn(index.column());
    QString why;
    model::RouteEditPtr edit;
    if (c == -1) {
        // Dropping an unchanged text here keeps an opened and closed cell from adding an undo
        // step.
        if (value.toString() == doc_.stops[static_cast<size_t>(row)].name) return false;
        edit = model::edits::setName(doc_, row, value.toString(), &why);
    } else if (c == -2) {
        if (value.toString() == doc_.stops[static_cast<size_t>(row)].reading) return false;
        edit = model::edits::setReading(doc_, row, value.toString(), &why);
    } else {
        const std::optional<int> n = parseCellNumber(value.toString());
        if (!n) {
            if (refused)
                refused(
                    QStringLiteral("%1行目: 「%2」は数ではありません。").arg(row + 1).arg(value.toString()));
            return false;
        }
        const model::RouteStop& stop = doc_.stops[static_cast<size_t>(row)];
        // The comparison uses the parsed number, so typing 「×」 over a stored -1 counts as
        // unchanged.
        if (*n == (c == 0 ? stop.ticket : stop.data[static_cast<size_t>(c - 1)])) return false;
        edit = c == 0 ? model::edits::setTicket(doc_, row, *n, &why)
                      : model::edits::setCells(doc_, row, c, 1, 1, {*n}, &why);
    }
    if (!edit) {
        if (refused) refused(why);
        return false;
    }
    // An EditCommand constructed while submit runs copies this cell and later repaints it alone.
    // It is a table column, not a document column. Clearing it afterwards makes later edits of
    // whole blocks repaint everything.
    typedCell_ = {row, index.column()};
    const bool done = submit(std::move(edit));
    typedCell_ = {-1, -1};
    return done;
}

} // namespace windows
