// The route editor's files: the fare file (.hy3) with its readings file
// beside it, and the route CSV in and out. A save writes each file whole or
// not at all (QSaveFile); a document the fare file cannot hold is refused
// before anything is written, naming the stop.
#include "model/ReadingsFile.h"
#include "model/RouteLoad.h"
#include "platform/Services.h"
#include "platform/core/Cp932.h"
#include "platform/core/Files.h"
#include "platform/core/RuntimeError.h"
#include "routetools/Messages.h"
#include "routetools/Readings.h"
#include "routetools/RouteCsv.h"
#include "windows/RouteEditor.h"
#include "windows/RouteEditorModel.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QUndoStack>

namespace windows {

namespace {

const QString Title = QStringLiteral("路線データ編集");
// Labels and patterns alternate, each ended by a NUL, and one more NUL closes the list, as in the
// Windows file dialog's filter format.
const QString Hy3Filter = QStringLiteral("運賃データファイル (*.hy3)") + QChar(0) + QStringLiteral("*.hy3") +
                          QChar(0) + QStringLiteral("すべてのファイル (*.*)") + QChar(0) +
                          QStringLiteral("*.*") + QChar(0) + QChar(0);
const QString CsvFilter = QStringLiteral("CSV ファイル (*.csv)") + QChar(0) + QStringLiteral("*.csv") +
                          QChar(0) + QStringLiteral("すべてのファイル (*.*)") + QChar(0) +
                          QStringLiteral("*.*") + QChar(0) + QChar(0);
// Far more than any route CSV of 301 stops and 150 columns.
constexpr qint64 MaxCsvBytes = 16 * 1024 * 1024;

// The findings of a route tool as lines for a message's detail.
QString findingsText(const routetools::Diagnostics& diags) {
    QStringList lines;
    for (const routetools::Diagnostic& d : diags.items())
        lines << d.text();
    if (diags.dropped() > 0) lines << QStringLiteral("（ほかに %1 件）").arg(diags.dropped());
    return lines.join(QLatin1Char('\n'));
}

// Writes the bytes whole or not at all; the reason when it failed.
QString saveWhole(const QString& path, const QByteArray& bytes) {
    // QSaveFile writes to a temporary file and puts it in the target's place in commit(), so a
    // failure before that leaves an existing file as it was. An empty result means success.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return f.errorString();
    // write() returns -1 on an error and can also report fewer bytes than asked, so the count is
    // compared with the full size.
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return f.errorString();
    }
    if (!f.commit()) return f.errorString();
    return {};
}

// Adds the suffix only where there is none: "route" becomes "route.hy3" and "route.txt" stays. An
// empty path, from a cancelled dialog, stays empty so that callers still recognise it.
QString withSuffix(QString path, const QString& suffix) {
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) path += QLatin1Char('.') + suffix;
    return path;
}

} // namespace

QString RouteEditor::fileFilter() const {
    return Hy3Filter;
}

// True means the caller may replace the document: it had no changes, they were saved, or the user
// gave them up. Cancel returns false, and so does Yes when the save fails or its file dialog is
// cancelled.
bool RouteEditor::maybeSave() {
    commitTyping();
    if (!isModified()) return true;
    const QString name = path_.isEmpty() ? QStringLiteral("無題") : QFileInfo(path_).fileName();
    const int answer = platform::MsgBox(QStringLiteral("「%1」への変更を保存しますか？").arg(name),
                                        platform::mb::YesNoCancel | platform::mb::Exclamation, Title, this);
    if (answer == platform::mb::Yes) return save();
    return answer == platform::mb::No;
}

bool RouteEditor::newDocument(const QString& hy3Path) {
    if (!maybeSave()) return false;
    // A new route starts with one blank stop, so there is a row to type in.
    model::RouteDocument doc;
    doc.stops.resize(1);
    // The path is only handed on and no file is written here. An empty one stands for a document
    // without a file, the state in which save() asks for a name.
    setDocument(std::move(doc), hy3Path.isEmpty() ? QString() : QFileInfo(hy3Path).absoluteFilePath());
    suggestedName_.clear();
    return true;
}

bool RouteEditor::open() {
    if (!maybeSave()) return false;
    const QString path = platform::services().dialogs->openFile(this, Hy3Filter, QString(),
                                                                QStringLiteral("運賃データファイルを開く"));
    if (path.isEmpty()) return false;
    return openFile(path);
}

// The open document is replaced only at setDocument(), after the fare file has been read without
// errors, so a refusal before that leaves it in place.
bool RouteEditor::openFile(const QString& path) {
    if (!maybeSave()) return false;
    const QString name = QFileInfo(path).fileName();
    const platform::OutsideFile file = platform::readOutsideFile(path, model::MaxFareFileBytes);
    if (!file.ok()) {
        showMessage(QStringLiteral("「%1」を開けません。%2")
                        .arg(name, platform::refusalText(file, model::MaxFareFileBytes)),
                    platform::mb::Critical);
        return false;
    }
    // Set before reading, so that the findings shown below are in the same language as the
    // editor's own messages.
    routetools::setLanguage(routetools::Language::Japanese);
    routetools::Diagnostics diags;
    std::vector<model::FareRow> rows = routetools::readHy3(file.bytes, name, diags);
    // Errors stop here. Milder findings let the file open and are shown once it is loaded.
    if (diags.hasErrors()) {
        platform::MsgBoxWithDetail(QStringLiteral("「%1」は運賃データファイルとして読めません。").arg(name),
                                   findingsText(diags), platform::mb::Critical, Title, this);
        return false;
    }
    // The route's readings come along when they are there.
    const model::ReadingsFile readings = model::ReadingsFile::load(routetools::readingsPath(path));
    std::vector<std::pair<QString, QString>> pairs;
    for (const model::ReadingEntry& e : readings.entries())
        pairs.emplace_back(e.text, e.reading);
    // Made absolute so that a later save does not depend on the working directory at that time.
    setDocument(model::RouteDocument::fromRows(rows, pairs), QFileInfo(path).absoluteFilePath());
    // A name suggested by an earlier import belonged to the document just replaced.
    suggestedName_.clear();
    if (!diags.items().empty())
        platform::MsgBoxWithDetail(QStringLiteral("「%1」を開きました。気になる点があります。").arg(name),
                                   findingsText(diags), platform::mb::Exclamation, Title, this);
    return true;
}

bool RouteEditor::save() {
    commitTyping();
    if (path_.isEmpty()) return saveAs();
    return saveTo(path_);
}

bool RouteEditor::saveAs() {
    commitTyping();
    QString initial = path_;
    QString title = QStringLiteral("名前を付けて保存");
    // A document that has a file proposes that file again. Only one without a path falls back to
    // the suggested name: a route imported from "12.csv" proposes "12.hy3".
    if (initial.isEmpty() && !suggestedName_.isEmpty()) {
        initial = suggestedName_ + QStringLiteral(".hy3");
        // A timetable ride's reset reads only the file its route number names in the fare folder.
        if (QFileInfo(suggestedName_).isAbsolute())
            title = QStringLiteral("名前を付けて保存（時刻表どおりに走る記録は %1 を読みます）")
                        .arg(QDir::toNativeSeparators(initial));
    }
    const QString path = withSuffix(platform::services().dialogs->saveFile(this, Hy3Filter, initial, title),
                                    QStringLiteral("hy3"));
    if (path.isEmpty()) return false;
    return saveTo(path);
}

// The path and the saved state change only after writeFiles() succeeded for all it had to write.
// If only the readings fail, this returns false and the document still counts as unsaved, although
// the fare file is already on disk.
bool RouteEditor::saveTo(const QString& path) {
    if (!writeFiles(path)) return false;
    path_ = QFileInfo(path).absoluteFilePath();
    unsavedImport_ = false;
    // Marks the present position in the undo stack as saved, so stepping away from it makes the
    // stack unclean and stepping back makes it clean again.
    undo_->setClean();
    updateTitle();
    showStatus(QStringLiteral("「%1」に保存しました。").arg(QFileInfo(path).fileName()));
    return true;
}

// Works in two stages: all names are checked and the fare bytes built in memory, then the files
// are written. A refusal in the first stage leaves the disk untouched.
bool RouteEditor::writeFiles(const QString& path) {
    const model::RouteDocument& doc = document();
    // A character code page 932 cannot hold would be written as '?': the
    // name would be lost, so nothing is written.
    for (int i = 0; i < doc.rowCount(); ++i) {
        const QString& name = doc.stops[static_cast<size_t>(i)].name;
        // Encoding and decoding again must give the same name. This also catches a character that
        // encodes but comes back as a different one.
        if (platform::Cp932::decode(platform::Cp932::encode(name)) != name) {
            showMessage(
                QStringLiteral("%1 番目の停留所「%2」の名前には、運賃データファイルに書けない文字があります。"
                               "保存しませんでした。")
                    .arg(i + 1)
                    .arg(name),
                platform::mb::Critical);
            // Document column -1 is the name, so the cursor lands on the cell to correct.
            goToCell(i, -1);
            return false;
        }
    }
    QByteArray bytes;
    try {
        bytes = model::Hy3Format::write(doc.fareRows());
    } catch (const platform::RuntimeError& e) {
        showMessage(e.description() + QStringLiteral("\n保存しませんでした。"), platform::mb::Critical);
        return false;
    }
    const std::vector<std::pair<QString, QString>> readings = doc.readings();
    const QString name = QFileInfo(path).fileName();
    // The fare file goes first; if it fails, the readings file is not touched and still belongs to
    // the old fare file.
    if (const QString why = saveWhole(path, bytes); !why.isEmpty()) {
        showMessage(QStringLiteral("「%1」に保存できませんでした。%2").arg(name, why),
                    platform::mb::Critical);
        return false;
    }
    // The readings travel beside the fare file; a route without readings
    // leaves a readings file that is there as it is.
    if (!readings.empty()) {
        const QString yomi = routetools::readingsPath(path);
        if (const QString why = saveWhole(yomi, routetools::readingsCsv(readings)); !why.isEmpty()) {
            showMessage(QStringLiteral("「%1」は保存しましたが、よみの「%2」に保存できませんでした。%3")
                            .arg(name, QFileInfo(yomi).fileName(), why),
                        platform::mb::Exclamation);
            // The fare file has been replaced by now. Returning false keeps saveTo() from marking
            // the document as saved, so the next save tries both files again.
            return false;
        }
    }
    return true;
}

bool RouteEditor::importCsv() {
    if (!maybeSave()) return false;
    const QString path =
        platform::services().dialogs->openFile(this, CsvFilter, QString(), QStringLiteral("CSV 読み込み"));
    if (path.isEmpty()) return false;
    const QString name = QFileInfo(path).fileName();
    const platform::OutsideFile file = platform::readOutsideFile(path, MaxCsvBytes);
    if (!file.ok()) {
        showMessage(
            QStringLiteral("「%1」を開けません。%2").arg(name, platform::refusalText(file, MaxCsvBytes)),
            platform::mb::Critical);
        return false;
    }
    routetools::setLanguage(routetools::Language::Japanese);
    routetools::Diagnostics diags;
    routetools::RouteRows rows;
    // Trouble in the CSV arrives in two ways, as a thrown DataError or as errors collected in
    // diags. Both are handled before the open document is replaced.
    try {
        rows = routetools::readRouteCsv(file.bytes, name, routetools::RouteCsvOptions{}, diags);
    } catch (const routetools::DataError& e) {
        platform::MsgBoxWithDetail(QStringLiteral("「%1」を読めません。").arg(name), e.diagnostic().text(),
                                   platform::mb::Critical, Title, this);
        return false;
    }
    if (diags.hasErrors()) {
        platform::MsgBoxWithDetail(QStringLiteral("「%1」は読み込めませんでした。").arg(name),
                                   findingsText(diags), platform::mb::Critical, Title, this);
        return false;
    }
    // The CSV's path is not passed on: with it, a plain save would write fare data over the CSV.
    // The empty path leads save() to ask for a name.
    setDocument(model::RouteDocument::fromRows(rows.rows, rows.readings), QString());
    // Only the last suffix is dropped, so "route.v2.csv" suggests "route.v2".
    suggestedName_ = QFileInfo(path).completeBaseName();
    // The imported route is in no fare file yet although the user has edited nothing, so this is
    // kept apart from the undo stack's own state. saveTo() clears it.
    unsavedImport_ = true;
    updateTitle();
    if (!diags.items().empty())
        platform::MsgBoxWithDetail(QStringLiteral("「%1」を読み込みました。気になる点があります。").arg(name),
                                   findingsText(diags), platform::mb::Exclamation, Title, this);
    return true;
}

// Leaves the path, the import flag and the undo stack's clean mark alone, so a document that was
// unsaved before an export is still unsaved after it.
bool RouteEditor::exportCsv() {
    commitTyping();
    QString initial;
    // The base name drops the folder as well as the suffix, so a document saved as "12.hy3"
    // proposes just "12.csv".
    if (!path_.isEmpty())
        initial = QFileInfo(path_).completeBaseName() + QStringLiteral(".csv");
    else if (!suggestedName_.isEmpty())
        initial = suggestedName_ + QStringLiteral(".csv");
    const QString path = withSuffix(
        platform::services().dialogs->saveFile(this, CsvFilter, initial, QStringLiteral("CSV 書き出し")),
        QStringLiteral("csv"));
    if (path.isEmpty()) return false;
    // UTF-8 can hold any stop name, so the code page check of writeFiles() is not needed here. The
    // byte order mark lets spreadsheet programs recognise the encoding.
    const QByteArray bytes = routetools::writeRouteCsv(document().fareRows(), routetools::CsvOutput::Utf8Bom,
                                                       document().readings());
    if (const QString why = saveWhole(path, bytes); !why.isEmpty()) {
        showMessage(QStringLiteral("「%1」に書き出せませんでした。%2").arg(QFileInfo(path).fileName(), why),
                    platform::mb::Critical);
        return false;
    }
    showStatus(QStringLiteral("「%1」に書き出しました。").arg(QFileInfo(path).fileName()));
    return true;
}

} // namespace windows
