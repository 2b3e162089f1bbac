// 「放送を作る」: the dialog over routetools' announcement maker.
#include "windows/RouteStudioAnnounce.h"

#include "model/RouteLoad.h"
#include "platform/Services.h"
#include "routetools/Readings.h"
#include "routetools/Ride.h"
#include "sound/mdlSndAPI.h"
#include "windows/Program.h"
#include "windows/RouteStudioHooks.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace windows::studio {

using routetools::AllAnnouncementKinds;
using routetools::AnnouncementKind;

namespace {

// Sets the object name that finds the control and the caption a screen reader speaks, then hands
// back the same pointer, so a control can be made, named and stored in one expression.
template <class W> W* named(W* w, const QString& name, const QString& caption) {
    w->setObjectName(name);
    w->setAccessibleName(caption);
    return w;
}

// What each kind is called in the dialog.
QString kindCaption(AnnouncementKind k) {
    // A value outside the four cases falls through to the empty string below the switch, so a new
    // kind needs its caption here or its row shows none.
    switch (k) {
    case AnnouncementKind::Departure:
        return QStringLiteral("発車（最初の停留所）");
    case AnnouncementKind::Next:
        return QStringLiteral("次（停留所ごと）");
    case AnnouncementKind::Last:
        return QStringLiteral("次が終点");
    case AnnouncementKind::Arrival:
        return QStringLiteral("終点に着いて");
    }
    return QString();
}

// Builds one row of the list. For stop 3 with step flag 1 and sound flag 2 the row reads "3. text
// ［送り］ ［チャイム2］"; with both flags 0 no mark follows the text.
QString lineText(const routetools::AnnouncementLine& l) {
    QString marks;
    if (l.stepFlag == 1) marks += QStringLiteral(" ［送り］");
    if (l.soundFlag > 0) marks += QStringLiteral(" ［チャイム%1］").arg(l.soundFlag);
    // The text and the marks go in through one two-argument arg call, which replaces both in a
    // single pass. Chained calls would take a "%3" inside the announcement text for a placeholder.
    return QStringLiteral("%1. %2%3").arg(l.stop).arg(l.text, marks);
}

} // namespace

// The document is copied into doc_, so the lines, the preview and the written files all come from
// the route as it was when the dialog opened. The program is held by reference and must outlive
// the dialog.
AnnouncementDialog::AnnouncementDialog(Program& program, QWidget* parent, const model::RouteDocument& doc,
                                       const QString& hy3Path)
    : QDialog(parent), program_(program), doc_(doc), hy3Path_(hy3Path) {
    setObjectName(QStringLiteral("frmAnnouncements"));
    setWindowTitle(QStringLiteral("放送を作る"));
    setAccessibleName(windowTitle());
    // The reset reads NUMBERtp.csv: a file not named by a route number has no announcement file it would
    // read.
    if (!hy3Path_.isEmpty()) route_ = routetools::routeNumberOfFile(hy3Path_);
    templatesFile_ = routetools::templatesPath(program_.options().announceFolder());

    auto* templatesBox =
        new QGroupBox(QStringLiteral("ひな形（{name} 停留所名、{next} その次、{terminal} 終点、"
                                     "{first} 始発、{route} 系統番号）"),
                      this);
    auto* tg = new QGridLayout(templatesBox);
    for (size_t i = 0; i < AllAnnouncementKinds.size(); ++i) {
        const AnnouncementKind k = AllAnnouncementKinds[i];
        // Each kind takes two grid rows: the field and chime on row 2i, the problem label on row
        // 2i + 1. The third kind (i = 2) therefore sits on rows 4 and 5.
        const int row = static_cast<int>(i) * 2;
        tg->addWidget(new QLabel(kindCaption(k), templatesBox), row, 0);
        txtTemplate[i] =
            named(new QLineEdit(templatesBox), QStringLiteral("txtTemplate%1").arg(i), kindCaption(k));
        txtTemplate[i]->setMinimumWidth(420);
        tg->addWidget(txtTemplate[i], row, 1);
        cboChime[i] = named(new QComboBox(templatesBox), QStringLiteral("cboChime%1").arg(i),
                            kindCaption(k) + QStringLiteral("のチャイム"));
        // The item index is the chime number itself, 0 for none and 1 to 3 for the chimes.
        // showTemplates() and templates() rely on that, so the order must not change.
        cboChime[i]->addItems({QStringLiteral("チャイムなし"), QStringLiteral("チャイム 1（サウンド4）"),
                               QStringLiteral("チャイム 2（サウンド5）"),
                               QStringLiteral("チャイム 3（サウンド6）")});
        tg->addWidget(cboChime[i], row, 2);
        lblProblem[i] = named(new QLabel(templatesBox), QStringLiteral("lblProblem%1").arg(i), QString());
        lblProblem[i]->setStyleSheet(QStringLiteral("color: #c00000"));
        tg->addWidget(lblProblem[i], row + 1, 1, 1, 2);
        // Connected only after the combo has its items: adding the first item already changes its
        // current index, and refresh() would then run while later rows and the lists are still
        // null.
        connect(txtTemplate[i], &QLineEdit::textChanged, this, &AnnouncementDialog::refresh);
        connect(cboChime[i], &QComboBox::currentIndexChanged, this, &AnnouncementDialog::refresh);
    }
    cmdDefaults = named(new QPushButton(QStringLiteral("既定のひな形に戻す"), templatesBox),
                        QStringLiteral("cmdDefaults"), QStringLiteral("既定のひな形に戻す"));
    // Row 2 × the number of kinds is the first one free below the field and problem rows.
    tg->addWidget(cmdDefaults, static_cast<int>(AllAnnouncementKinds.size()) * 2, 2);

    lstLines = named(new QListWidget(this), QStringLiteral("lstLines"), QStringLiteral("放送"));
    lstLines->setMinimumHeight(180);
    lstMessages = named(new QListWidget(this), QStringLiteral("lstMessages"), QStringLiteral("メッセージ"));
    lstMessages->setMaximumHeight(90);
    lstMessages->setWordWrap(true);

    // The action buttons neither accept nor reject the dialog, so it stays open after a preview or
    // a write, and several attempts can follow each other.
    auto* buttons = new QDialogButtonBox(this);
    cmdListen = named(buttons->addButton(QStringLiteral("試聴"), QDialogButtonBox::ActionRole),
                      QStringLiteral("cmdListen"), QStringLiteral("試聴"));
    cmdStop = named(buttons->addButton(QStringLiteral("止める"), QDialogButtonBox::ActionRole),
                    QStringLiteral("cmdStop"), QStringLiteral("止める"));
    cmdWrite = named(buttons->addButton(QStringLiteral("書き出す"), QDialogButtonBox::ActionRole),
                     QStringLiteral("cmdWrite"), QStringLiteral("書き出す"));
    cmdClose = named(buttons->addButton(QStringLiteral("閉じる"), QDialogButtonBox::RejectRole),
                     QStringLiteral("cmdClose"), QStringLiteral("閉じる"));

    auto* where = new QLabel(this);
    where->setObjectName(QStringLiteral("lblWhere"));
    where->setWordWrap(true);
    if (route_.isEmpty())
        where->setText(QStringLiteral(
            "書き出すには、路線を運賃データフォルダに「系統番号.hy3」の名前で保存してください。"));
    else if (announcementPath().isEmpty())
        where->setText(QStringLiteral("書き出すには、「設定...」で放送用データフォルダを決めてください。"));
    else
        where->setText(
            QStringLiteral("書き出し先: %1（読みは %2）")
                .arg(QDir::toNativeSeparators(announcementPath()), QDir::toNativeSeparators(readingsPath())));

    auto* v = new QVBoxLayout(this);
    v->addWidget(templatesBox);
    v->addWidget(new QLabel(QStringLiteral("この路線の放送（試聴する行を選んでください）:"), this));
    v->addWidget(lstLines, 1);
    v->addWidget(where);
    v->addWidget(lstMessages);
    v->addWidget(buttons);

    // Puts the built-in templates into the fields only. The templates file keeps its old content
    // until writeFiles() finds that the fields differ from it and saves them.
    connect(cmdDefaults, &QPushButton::clicked, this,
            [this] { showTemplates(routetools::AnnouncementTemplates::defaults()); });
    connect(cmdListen, &QPushButton::clicked, this, &AnnouncementDialog::listen);
    connect(cmdStop, &QPushButton::clicked, this, [] { platform::speech().stop(); });
    connect(cmdWrite, &QPushButton::clicked, this, [this] { writeFiles(); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(lstLines, &QListWidget::itemDoubleClicked, this, &AnnouncementDialog::listen);

    // The user's templates; a missing file gets the built-in set.
    routetools::TemplatesLoad load = routetools::loadTemplates(templatesFile_);
    // Notes are left out here; warnings and errors from reading the templates file go to the
    // message list, errors in red.
    for (const routetools::Diagnostic& d : load.diags.items())
        if (d.kind != routetools::Diagnostic::Note) say(d.text(), d.kind == routetools::Diagnostic::Error);
    // This ends in refresh(), which uses the fields, the problem labels, the line list and two
    // buttons, so it has to come after all of them exist.
    showTemplates(load.templates);
    cmdWrite->setEnabled(!announcementPath().isEmpty());
}

// An empty result means that writing is not possible, either for want of a route number or of a
// folder. The constructor, refresh() and writeFiles() all test for it instead of checking the two
// conditions themselves.
QString AnnouncementDialog::announcementPath() const {
    // Without an announcement folder the reset would look in whatever folder
    // the program runs in: nothing is written there.
    if (route_.isEmpty() || program_.options().announceFolder().trimmed().isEmpty()) return QString();
    return program_.options().announceFolder() + routetools::announcementFileName(route_);
}

QString AnnouncementDialog::readingsPath() const {
    // The readings go by the fare file's path, not by the announcement folder, so this can give a
    // path while announcementPath() is still empty.
    return route_.isEmpty() ? QString() : routetools::readingsPath(hy3Path_);
}

void AnnouncementDialog::say(const QString& text, bool error) {
    // Constructing the item with the list as its parent appends it and gives the list ownership;
    // clearing the list deletes it.
    auto* item = new QListWidgetItem(text, lstMessages);
    if (error) item->setForeground(QColor(0xC0, 0, 0));
    lstMessages->scrollToBottom();
}

void AnnouncementDialog::showTemplates(const routetools::AnnouncementTemplates& t) {
    // Each setText and setCurrentIndex below can signal refresh(). The flag holds those calls
    // back, so the lines are not made from a half-filled mix of old and new templates; one
    // refresh() follows when every field is set.
    filling_ = true;
    for (size_t i = 0; i < AllAnnouncementKinds.size(); ++i) {
        txtTemplate[i]->setText(t[AllAnnouncementKinds[i]].text);
        // A chime outside the four items is brought to the nearest one: 7 selects item 3 and -2
        // selects item 0.
        cboChime[i]->setCurrentIndex(std::clamp(t[AllAnnouncementKinds[i]].chime, 0, 3));
    }
    filling_ = false;
    refresh();
}

routetools::AnnouncementTemplates AnnouncementDialog::templates() const {
    routetools::AnnouncementTemplates t;
    for (size_t i = 0; i < AllAnnouncementKinds.size(); ++i) {
        t[AllAnnouncementKinds[i]].text = txtTemplate[i]->text();
        // A combo with nothing selected reports -1, which becomes 0, no chime.
        t[AllAnnouncementKinds[i]].chime = std::max(0, cboChime[i]->currentIndex());
    }
    return t;
}

// Makes everything shown again from the fields: the problem labels, made_, the line list and the
// enabled state of the buttons. It runs on every edit, so it changes no file and adds no message.
void AnnouncementDialog::refresh() {
    if (filling_) return;
    bool usable = true;
    for (size_t i = 0; i < AllAnnouncementKinds.size(); ++i) {
        // No value means the template is usable. One faulty template is enough to switch off
        // writing, but the loop goes on so that each field shows its own problem.
        const std::optional<QString> p =
            routetools::templateProblem(AllAnnouncementKinds[i], txtTemplate[i]->text());
        lblProblem[i]->setText(p.value_or(QString()));
        lblProblem[i]->setVisible(p.has_value());
        usable = usable && !p;
    }
    routetools::AnnouncementOptions o;
    o.section = 1;
    o.route = route_;
    // Only file names are passed on here, not folders. A route without a path yet is called 路線.
    o.source = hy3Path_.isEmpty() ? QStringLiteral("路線") : QFileInfo(hy3Path_).fileName();
    o.templatesFile = QFileInfo(templatesFile_).fileName();
    // Made even when a template has a problem, so the list still shows the lines that could be
    // made while the person is typing.
    made_ = routetools::makeAnnouncements(doc_.fareRows(), templates(), o);
    // Clearing the list loses the current row, so it is remembered first and then fitted to the
    // new length. Row 5 with three new lines becomes row 2; no selection (-1) becomes row 0.
    // Editing a template thus keeps the preview on the same line where it can.
    const int selected = lstLines->currentRow();
    lstLines->clear();
    for (const routetools::AnnouncementLine& l : made_.lines)
        lstLines->addItem(lineText(l));
    if (lstLines->count() > 0) lstLines->setCurrentRow(std::clamp(selected, 0, lstLines->count() - 1));
    cmdListen->setEnabled(lstLines->count() > 0);
    cmdWrite->setEnabled(usable && !announcementPath().isEmpty());
}

void AnnouncementDialog::listen() {
    const int i = lstLines->currentRow();
    // The list row is used as the index into made_.lines. That holds because refresh() fills the
    // list with one item per line, in the same order.
    if (i < 0 || static_cast<size_t>(i) >= made_.lines.size()) return;
    platform::Speech& voice = platform::speech();
    if (!voice.available()) {
        say(QStringLiteral("音声合成が使えないため、試聴できません。"), true);
        return;
    }
    const routetools::AnnouncementLine& line = made_.lines[static_cast<size_t>(i)];
    // As the console announces: the line's chime (sound 4..6) on S3, then the voice.
    const sound::AnnouncementChimes chimes = program_.options().announcementChimes();
    if (line.soundFlag >= 1 && line.soundFlag <= 3 && !chimes.byFlag[line.soundFlag - 1].isEmpty())
        sound::PlaySoundFile(chimes.byFlag[line.soundFlag - 1], QStringLiteral("S3"), chimes.sync ? -1 : 0,
                             0);
    // The document's readings, as its readings file will give them.
    voice.setReadings(doc_.readings());
    // Stops a line still being spoken, so picking another one starts at once rather than after it.
    voice.stop();
    voice.speak(line.text);
    // A status of -1 straight after speak() is taken as failure. The method does not return here:
    // the console's readings below must be put back in this case too.
    if (voice.status() == -1) {
        voice.stop();
        say(QStringLiteral("この行を読み上げられませんでした。"), true);
    }
    // The panel's own route's readings again, for the console's announcements.
    const model::DataIo& data = program_.dataIo();
    program_.tape().LoadReadings(program_.options().fareFolder(), program_.options().announceFolder(),
                                 model::routeKey(data.RouteNumber));
}

// The checks run from the cheapest to the one that asks the person, and no file is touched before
// all of them pass. Messages of an earlier attempt are cleared first.
bool AnnouncementDialog::writeFiles() {
    lstMessages->clear();
    if (route_.isEmpty()) {
        say(QStringLiteral("路線がまだ「系統番号.hy3」の名前で保存されていないため、書き出せません。"), true);
        return false;
    }
    if (announcementPath().isEmpty()) {
        say(QStringLiteral(
                "放送用データフォルダが決まっていないため、書き出せません。「設定...」で決めてください。"),
            true);
        return false;
    }
    // Makes the bytes from the fields as they stand now, so what is checked and written below
    // matches what the dialog shows.
    refresh();
    for (const routetools::Diagnostic& d : made_.diags.items())
        say(d.text(), d.kind == routetools::Diagnostic::Error);
    // Warnings alone do not stop the write; an error does, and so does an empty result, which
    // would otherwise replace a good file with nothing.
    if (made_.diags.hasErrors() || made_.bytes.isEmpty()) {
        say(QStringLiteral("エラーがあるため書き出しませんでした。"), true);
        return false;
    }
    // A file already there may be the person's own, written by hand: it is
    // written over only when they say so (asked once a dialog: after its
    // first write the file is this dialog's).
    if (QFileInfo::exists(announcementPath()) && agreedPath_ != announcementPath() &&
        platform::MsgBox(QStringLiteral("放送ファイル %1 はもうあります。上書きしますか？")
                             .arg(QDir::toNativeSeparators(announcementPath())),
                         platform::mb::YesNo | platform::mb::Question, windowTitle(),
                         this) != platform::mb::Yes) {
        say(QStringLiteral("放送ファイルはそのままです。書き出しませんでした。"), true);
        return false;
    }
    try {
        // The templates are the user's: kept for the next route.
        if (!templatesFile_.isEmpty() &&
            !(templates() == routetools::loadTemplates(templatesFile_).templates))
            routetools::saveTemplates(templatesFile_, templates());
        // The folder in the options may not exist on disk yet, so it is made before the files are
        // written.
        QDir().mkpath(QFileInfo(announcementPath()).absolutePath());
        routetools::writeAnnouncementFiles(announcementPath(), made_.bytes, readingsPath(), doc_.readings());
    } catch (const routetools::DataError& e) {
        say(e.diagnostic().text(), true);
        say(QStringLiteral("書き出せませんでした。"), true);
        return false;
    }
    // Set only after the write went through. A "yes" followed by a failed write is therefore asked
    // again, while later writes to the same path go ahead without a question.
    agreedPath_ = announcementPath();
    say(QStringLiteral("%1 を書き出しました（%2 行）。読みは %3 です。次のリセットから使われます。")
            .arg(QDir::toNativeSeparators(announcementPath()))
            .arg(made_.lines.size())
            .arg(QDir::toNativeSeparators(readingsPath())));
    return true;
}

void makeAnnouncements(Program& program, QWidget* parent, const model::RouteDocument& doc,
                       const QString& hy3Path) {
    // The dialog is a local object that lives through the modal run and hands nothing back; what
    // it made is in the files.
    AnnouncementDialog dialog(program, parent, doc, hy3Path);
    platform::desktop().runModal(dialog);
}

} // namespace windows::studio
