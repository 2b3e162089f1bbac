// 「GTFS-JP 読み込み」: the dialog over routetools' GTFS-JP import.
#include "windows/RouteStudioGtfs.h"

#include "model/RouteLoad.h"
#include "platform/ResLib.h"
#include "platform/Services.h"
#include "routetools/AnnouncementMaker.h"
#include "routetools/Files.h"
#include "routetools/Messages.h"
#include "routetools/Ride.h"
#include "windows/Program.h"
#include "windows/TripRecorder.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace windows::studio {

namespace gtfs = routetools::gtfs;

namespace {

// What an item of the list holds: the route, the direction (-1 none) and the trip.
constexpr int RouteRole = Qt::UserRole;
// Set on direction and trip items only, always in column 0 like the other roles.
constexpr int DirectionRole = Qt::UserRole + 1;
// Only trip items carry it. On a route or direction item it reads back as an empty string, which
// choices() passes on as no particular trip.
constexpr int TripRole = Qt::UserRole + 2;
// Needed because a missing DirectionRole reads as 0 through toInt(), and 0 is a real direction.
// This flag tells "no direction picked" from "direction 0".
constexpr int HasDirectionRole = Qt::UserRole + 3;
// Carried by the top-level route items only, so readers must climb to the root of the tree first.
constexpr int ShortNameRole = Qt::UserRole + 4;

// Hours are not wrapped at 24, because a GTFS service day can run past midnight: 90300 seconds
// gives 25:05. Left-over seconds are cut off, and a negative value stands for no time.
QString timeText(int seconds) {
    if (seconds < 0) return QStringLiteral("--:--");
    return QStringLiteral("%1:%2")
        .arg(seconds / 3600, 2, 10, QChar('0'))
        .arg(seconds / 60 % 60, 2, 10, QChar('0'));
}

QString directionText(int d) {
    return d < 0 ? QStringLiteral("方向なし") : QStringLiteral("方向 %1").arg(d);
}

// Gives a control its object name and its accessible caption and returns it, so that creation and
// assignment stay one expression.
template <class W> W* named(W* w, const QString& name, const QString& caption) {
    w->setObjectName(name);
    w->setAccessibleName(caption);
    return w;
}

// The conflict policies in the order of the list.
constexpr gtfs::ConflictPolicy Policies[] = {gtfs::ConflictPolicy::Refuse, gtfs::ConflictPolicy::Lowest,
                                             gtfs::ConflictPolicy::Highest};

// The digits of a route's short name ("川56" → "56"): the route number its file
// is named by, until the person types another.
QString routeNumberOf(const QString& shortName) {
    // Keeps digits only and drops zeros until the first other digit. "A0-12" gives "12", "3-12"
    // runs together as "312", and a name without digits gives an empty string. digitValue() also
    // knows full-width digits, which come out as plain ones. More than five digits are cut to the
    // first five.
    QString digits;
    for (QChar c : shortName) {
        const int v = c.digitValue();
        if (v >= 0 && !(v == 0 && digits.isEmpty())) digits += QChar('0' + v);
    }
    // In plain decimal, as the console reads a route ("森01" → "1").
    return digits.left(5);
}

// A feed's translations read parts of names ("川崎駅西口", "番のりば"): a stop's
// reading is its name with every part read, longest part first; what no part
// covers stays as written (the voice reads it as usual). Empty when no part
// of the name has a reading.
QString readingOf(const QString& name, std::vector<std::pair<QString, QString>> readings) {
    // The list came by value, so sorting it leaves the caller's order alone. Being stable, the
    // sort lets the earlier of two parts of equal length win.
    std::stable_sort(readings.begin(), readings.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    QString out;
    bool read = false;
    // Walks the name from left to right and takes the first part that fits at each position. With
    // 駅→えき and 駅前→えきまえ, the name "駅前A" matches 駅前 first, moves on two characters and then copies
    // the A, giving "えきまえA".
    for (qsizetype i = 0; i < name.size();) {
        bool matched = false;
        for (const auto& [text, kana] : readings) {
            // An empty part must be passed over: it would match everywhere without moving i
            // forward, and the loop would never end.
            if (!text.isEmpty() && QStringView(name).mid(i).startsWith(text)) {
                out += kana;
                i += text.size();
                matched = read = true;
                break;
            }
        }
        if (!matched) out += name[i++];
    }
    // Without a single match out is just the name again, so an empty string is returned to say
    // that there is no reading.
    return read ? out : QString();
}

// Turns the imported fare rows into stops one for one and in order, adding the reading worked out
// from the feed's translations. importSelected() returns this document, and writeRide() takes the
// readings file's content from the same conversion, so the two agree.
model::RouteDocument documentOf(const gtfs::ImportedRoute& route) {
    model::RouteDocument doc;
    for (const model::FareRow& r : route.rows) {
        model::RouteStop s;
        s.name = r.Name;
        s.ticket = r.TicketNumber;
        s.data = r.Data;
        s.reading = readingOf(r.Name, route.readings);
        doc.stops.push_back(std::move(s));
    }
    return doc;
}

} // namespace

GtfsImportDialog::GtfsImportDialog(Program& program, QWidget* parent) : QDialog(parent), program_(program) {
    // The findings are shown in the program's language.
    routetools::setLanguage(routetools::Language::Japanese);
    setObjectName(QStringLiteral("frmGtfsImport"));
    setWindowTitle(QStringLiteral("GTFS-JP 読み込み"));
    setAccessibleName(windowTitle());

    auto* feedRow = new QHBoxLayout;
    feedRow->addWidget(new QLabel(QStringLiteral("データ:"), this));
    txtFeed = named(new QLineEdit(this), QStringLiteral("txtFeed"), QStringLiteral("データ"));
    // The path gets in only through openFeed(), so the text always names the feed that was last
    // opened or tried, and choices() can read it back.
    txtFeed->setReadOnly(true);
    txtFeed->setPlaceholderText(QStringLiteral("GTFS-JP のフォルダか .zip を選んでください"));
    feedRow->addWidget(txtFeed, 1);
    cmdFeedFolder = named(new QPushButton(QStringLiteral("フォルダ..."), this),
                          QStringLiteral("cmdFeedFolder"), QStringLiteral("フォルダ..."));
    cmdFeedZip = named(new QPushButton(QStringLiteral(".zip..."), this), QStringLiteral("cmdFeedZip"),
                       QStringLiteral(".zip..."));
    feedRow->addWidget(cmdFeedFolder);
    feedRow->addWidget(cmdFeedZip);

    treeTrips = named(new QTreeWidget(this), QStringLiteral("treeTrips"), QStringLiteral("系統・方向・便"));
    treeTrips->setHeaderLabels({QStringLiteral("系統・方向・便"), QStringLiteral("発車"),
                                QStringLiteral("停留所数"), QStringLiteral("始発 → 終点")});
    treeTrips->setRootIsDecorated(true);
    treeTrips->setMinimumSize(720, 220);
    treeTrips->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);

    auto* options = new QGroupBox(QStringLiteral("読み込みの設定"), this);
    auto* og = new QGridLayout(options);
    og->addWidget(new QLabel(QStringLiteral("整理券:"), options), 0, 0);
    optTicketsPerStop = named(new QRadioButton(QStringLiteral("停留所ごと"), options),
                              QStringLiteral("optTicketsPerStop"), QStringLiteral("停留所ごと"));
    optTicketsShared = named(new QRadioButton(QStringLiteral("共通"), options),
                             QStringLiteral("optTicketsShared"), QStringLiteral("共通"));
    optTicketsPerStop->setToolTip(
        QStringLiteral("n 番目の停留所が整理券 n を出します（どの区間からでもリセットできます）"));
    optTicketsShared->setToolTip(
        QStringLiteral("この先の運賃が同じ隣どうしの停留所は同じ整理券です（整理券が少なくなります）"));
    // The group keeps just one of the two checked, which is why choices() looks at a single button
    // to decide.
    auto* tickets = new QButtonGroup(this);
    tickets->addButton(optTicketsPerStop);
    tickets->addButton(optTicketsShared);
    optTicketsShared->setChecked(true);
    og->addWidget(optTicketsPerStop, 0, 1);
    og->addWidget(optTicketsShared, 0, 2);
    og->addWidget(new QLabel(QStringLiteral("運賃の食い違い:"), options), 1, 0);
    cboConflicts =
        named(new QComboBox(options), QStringLiteral("cboConflicts"), QStringLiteral("運賃の食い違い"));
    // These items must stay in the order of Policies, since choices() uses the list index to pick
    // the policy.
    cboConflicts->addItems(
        {QStringLiteral("読み込まない"), QStringLiteral("安い方をとる"), QStringLiteral("高い方をとる")});
    og->addWidget(cboConflicts, 1, 1, 1, 2);
    chkFullWidth = named(new QCheckBox(QStringLiteral("全角にする"), options), QStringLiteral("chkFullWidth"),
                         QStringLiteral("全角にする"));
    chkFullWidth->setToolTip(QStringLiteral("停留所名の半角の英数字と記号を全角にします"));
    og->addWidget(chkFullWidth, 2, 1);
    chkAllowMissing = named(new QCheckBox(QStringLiteral("運賃のない区間は 0 円にする"), options),
                            QStringLiteral("chkAllowMissing"), QStringLiteral("運賃のない区間は 0 円にする"));
    og->addWidget(chkAllowMissing, 2, 2);

    auto* ride = new QGroupBox(QStringLiteral("時刻表どおりに走る"), this);
    auto* rv = new QVBoxLayout(ride);
    chkRide = named(new QCheckBox(QStringLiteral("時刻表どおりに走る記録も作る"), ride),
                    QStringLiteral("chkRide"), QStringLiteral("時刻表どおりに走る記録も作る"));
    rv->addWidget(chkRide);
    auto* rideRow = new QHBoxLayout;
    rideRow->addWidget(new QLabel(QStringLiteral("系統番号:"), ride));
    txtRouteNumber = named(new QLineEdit(ride), QStringLiteral("txtRouteNumber"), QStringLiteral("系統番号"));
    // The same five digits that routeNumberOf() gives at most. The limit does not keep letters
    // out; importSelected() checks the number itself.
    txtRouteNumber->setMaxLength(5);
    txtRouteNumber->setMaximumWidth(80);
    txtRouteNumber->setToolTip(
        QStringLiteral("記録のリセットが入れる系統番号（保存するファイルは 系統番号.hy3）"));
    rideRow->addWidget(txtRouteNumber);
    rideRow->addSpacing(16);
    rideRow->addWidget(new QLabel(QStringLiteral("速さ:"), ride));
    optSpeed1 = named(new QRadioButton(QStringLiteral("×1"), ride), QStringLiteral("optSpeed1"),
                      QStringLiteral("×1"));
    optSpeed10 = named(new QRadioButton(QStringLiteral("×10"), ride), QStringLiteral("optSpeed10"),
                       QStringLiteral("×10"));
    optSpeed1->setToolTip(QStringLiteral("時刻表の時間そのままに走ります"));
    optSpeed10->setToolTip(QStringLiteral("10 倍の速さで走ります（ひととおり見るとき）"));
    auto* speeds = new QButtonGroup(this);
    speeds->addButton(optSpeed1);
    speeds->addButton(optSpeed10);
    optSpeed1->setChecked(true);
    rideRow->addWidget(optSpeed1);
    rideRow->addWidget(optSpeed10);
    rideRow->addSpacing(16);
    chkDwell = named(new QCheckBox(QStringLiteral("発車して"), ride), QStringLiteral("chkDwell"),
                     QStringLiteral("発車して"));
    // The value counts only while chkDwell is ticked, which it is not at first. The 10 is just
    // what stands ready when it gets ticked.
    spnDwell =
        named(new QSpinBox(ride), QStringLiteral("spnDwell"), QStringLiteral("秒後に次の停留所を出す"));
    spnDwell->setRange(0, routetools::MaxRideDwellSeconds);
    spnDwell->setValue(10);
    spnDwell->setSuffix(QStringLiteral(" 秒後に次の停留所を出す"));
    chkDwell->setToolTip(QStringLiteral("切ると、停留所に着く時刻に次の停留所を出します"));
    rideRow->addWidget(chkDwell);
    rideRow->addWidget(spnDwell);
    rideRow->addStretch(1);
    rv->addLayout(rideRow);
    chkMakeAnnouncements =
        named(new QCheckBox(QStringLiteral("放送もひな形から作る"), ride),
              QStringLiteral("chkMakeAnnouncements"), QStringLiteral("放送もひな形から作る"));
    chkMakeAnnouncements->setToolTip(QStringLiteral(
        "放送用データフォルダの放送のひな形から、この系統の放送ファイル（系統番号tp.csv）を作り、"
        "記録が停留所ごとに放送して表示を送るようにします"));
    rv->addWidget(chkMakeAnnouncements);
    lblAnnouncements = named(new QLabel(ride), QStringLiteral("lblAnnouncements"), QString());
    lblAnnouncements->setWordWrap(true);
    rv->addWidget(lblAnnouncements);

    lstMessages = named(new QListWidget(this), QStringLiteral("lstMessages"), QStringLiteral("メッセージ"));
    lstMessages->setMinimumHeight(60);
    lstMessages->setMaximumHeight(110);
    lstMessages->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(this);
    // The accept role does not close the dialog by itself here, as the box's own signal is not
    // connected. Only importSelected() accepts, and only after everything went well.
    cmdImport = named(buttons->addButton(QStringLiteral("読み込む"), QDialogButtonBox::AcceptRole),
                      QStringLiteral("cmdImport"), QStringLiteral("読み込む"));
    cmdCancel = named(buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole),
                      QStringLiteral("cmdCancel"), QStringLiteral("キャンセル"));
    // Stays off until an item of the tree is current; selectionChanged() turns it on.
    cmdImport->setEnabled(false);

    auto* v = new QVBoxLayout(this);
    v->addLayout(feedRow);
    v->addWidget(treeTrips, 1);
    v->addWidget(options);
    v->addWidget(ride);
    v->addWidget(new QLabel(QStringLiteral("メッセージ:"), this));
    v->addWidget(lstMessages);
    v->addWidget(buttons);

    connect(cmdFeedFolder, &QPushButton::clicked, this, &GtfsImportDialog::chooseFolder);
    connect(cmdFeedZip, &QPushButton::clicked, this, &GtfsImportDialog::chooseZip);
    connect(treeTrips, &QTreeWidget::currentItemChanged, this, &GtfsImportDialog::selectionChanged);
    connect(chkRide, &QCheckBox::toggled, this, &GtfsImportDialog::rideToggled);
    connect(chkDwell, &QCheckBox::toggled, this, &GtfsImportDialog::rideToggled);
    connect(txtRouteNumber, &QLineEdit::textChanged, this, &GtfsImportDialog::announcementsChanged);
    // The box is ticked both by the person and by announcementsChanged(). Only a change made
    // outside that method counts as the person's own choice, after which the program stops
    // suggesting one.
    connect(chkMakeAnnouncements, &QCheckBox::toggled, this, [this] {
        if (!updatingAnnouncements_) announcementsSet_ = true;
        announcementsChanged();
    });
    // Called once by hand, since no signal has fired yet: it brings the ride controls, the
    // announcement box and its label into line with the starting state.
    rideToggled();
    connect(cmdImport, &QPushButton::clicked, this, [this] { importSelected(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

GtfsImportDialog::~GtfsImportDialog() = default;

void GtfsImportDialog::rideToggled() {
    const bool on = chkRide->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{txtRouteNumber, optSpeed1, optSpeed10, chkDwell})
        w->setEnabled(on);
    // The seconds need both the ride and the dwell box. chkDwell keeps its tick while the ride is
    // off, so both are checked.
    spnDwell->setEnabled(on && chkDwell->isChecked());
    announcementsChanged();
}

// The one place that decides whether an announcement file can be named. An empty result covers a
// missing folder as well as a number that is not a valid route number, and callers test just for
// that.
QString GtfsImportDialog::announcementFile(const QString& number) const {
    const QString folder = program_.options().announceFolder();
    if (folder.trimmed().isEmpty() || !routetools::isRouteNumber(number)) return QString();
    return routetools::announcementPath(folder, number);
}

// Works out the tick, the enabled state and the explaining text from the folder, the number and
// the files on disk. It runs on every keystroke in the number field, so the disk is looked at
// afresh each time.
void GtfsImportDialog::announcementsChanged() {
    const bool ride = chkRide->isChecked();
    const QString number = txtRouteNumber->text().trimmed();
    const QString file = announcementFile(number);
    const bool folder = !program_.options().announceFolder().trimmed().isEmpty();
    const bool exists = !file.isEmpty() && QFileInfo(file).isFile();
    // Changing the tick below comes back here through the toggled signal. The flag keeps that from
    // passing as the person's choice, and the inner call finds the box already set, so it goes no
    // deeper.
    updatingAnnouncements_ = true;
    // Without a folder the tick is forced off, even over the person's choice. Otherwise, until
    // they choose, it follows the disk: on when the file is still to be made, off when one exists
    // and can be used as it is.
    if (!folder)
        chkMakeAnnouncements->setChecked(false);
    else if (!announcementsSet_)
        chkMakeAnnouncements->setChecked(!exists);
    updatingAnnouncements_ = false;
    chkMakeAnnouncements->setEnabled(ride && folder);
    lblAnnouncements->setEnabled(ride);
    const QString name = QDir::toNativeSeparators(file);
    // One text for each case, tested from the most general on: no folder, no valid number, then
    // the file there or not, with the tick on or off.
    QString text;
    if (!folder)
        text = QStringLiteral("放送用データフォルダが決まっていないため、走る記録は放送なしになります"
                              "（「設定...」で決められます）。");
    else if (file.isEmpty())
        text = QString();
    else if (exists && chkMakeAnnouncements->isChecked())
        text =
            QStringLiteral("放送ファイル %1 はもうあります。ひな形から作り直して上書きするかを、読み込む前に"
                           "確かめます。")
                .arg(name);
    else if (exists)
        text = QStringLiteral("放送ファイル %1 があります。走る記録はこのファイルのとおりに放送します。")
                   .arg(name);
    else if (chkMakeAnnouncements->isChecked())
        text = QStringLiteral("放送ファイル %1 はまだありません。ひな形（%2）から作り、走る記録が停留所ごとに"
                              "放送します。")
                   .arg(name,
                        QFileInfo(routetools::templatesPath(program_.options().announceFolder())).fileName());
    else
        text = QStringLiteral("放送ファイル %1 はまだありません。走る記録は放送なしになります。").arg(name);
    // A number whose fare file is there already: the save would replace it.
    const QString fareFolder = program_.options().fareFolder();
    // This warning goes in front of the announcement text instead of replacing it. It only
    // informs; the import is not stopped by it.
    if (ride && routetools::isRouteNumber(number) && !fareFolder.trimmed().isEmpty() &&
        QFileInfo::exists(model::fareFilePath(model::completeFolder(fareFolder), number)))
        text = QStringLiteral(
                   "系統 %1 の運賃データ（%1.hy3）はもうあります。ほかの路線なら、空いている系統番号に"
                   "してください。")
                   .arg(number) +
               (text.isEmpty() ? QString() : QStringLiteral("\n") + text);
    lblAnnouncements->setText(text);
}

void GtfsImportDialog::chooseFolder() {
    // An empty path means the person cancelled; the feed already open then stays as it is.
    const QString path = platform::Zk3FolderDlg(this, QStringLiteral("GTFS-JP のフォルダ"));
    if (!path.isEmpty()) openFeed(path);
}

void GtfsImportDialog::chooseZip() {
    // The filter is a caption and a pattern, each ended by a null character, with one more null
    // closing the list. The nulls are added as QChar(0) so that they become part of the string.
    const QString filter =
        QStringLiteral("GTFS-JP (*.zip)") + QChar(0) + QStringLiteral("*.zip") + QChar(0) + QChar(0);
    const QString path = platform::Zk3FileDlg(this, 0, filter, QString(), QStringLiteral("GTFS-JP の .zip"));
    if (!path.isEmpty()) openFeed(path);
}

// The import's findings name the tool's options; in the dialog they name its controls.
static QString inDialogWords(QString text) {
    // Order matters, since each entry is replaced in turn. If "--conflicts lowest" came before the
    // entry with both values, "--conflicts lowest|highest" would turn into 「安い方をとる」|highest.
    static const std::pair<const char*, const char*> words[] = {
        {"--conflicts lowest|highest", "「運賃の食い違い」"},
        {"--conflicts lowest", "「安い方をとる」"},
        {"--conflicts highest", "「高い方をとる」"},
        {"--allow-missing", "「運賃のない区間は 0 円にする」"},
        {"--tickets per-stop", "整理券「停留所ごと」"},
        {"--full-width", "「全角にする」"},
    };
    for (const auto& [option, control] : words)
        text.replace(QString::fromUtf8(option), QString::fromUtf8(control));
    return text;
}

// Adds to the messages without clearing them, so the caller decides when an attempt starts afresh.
// Each finding is put into the dialog's words first, and errors are red.
void GtfsImportDialog::showFindings(const routetools::Diagnostics& diags) {
    for (const routetools::Diagnostic& d : diags.items()) {
        auto* item = new QListWidgetItem(inDialogWords(d.text()), lstMessages);
        if (d.kind == routetools::Diagnostic::Error) item->setForeground(QColor(0xC0, 0, 0));
    }
    // The collection can leave findings out; their number is shown so the list does not look
    // complete when it is not.
    if (diags.dropped() > 0)
        new QListWidgetItem(QStringLiteral("ほかに %1 件").arg(diags.dropped()), lstMessages);
    lstMessages->scrollToBottom();
}

// Lists a feed in the tree as routes, directions and trips. The old tree, messages and import
// button are reset before the feed is opened, so after a failure nothing of the previous feed can
// be imported under the new path.
bool GtfsImportDialog::openFeed(const QString& path) {
    treeTrips->clear();
    lstMessages->clear();
    cmdImport->setEnabled(false);
    txtFeed->setText(QDir::toNativeSeparators(path));
    routetools::Diagnostics diags;
    std::vector<gtfs::ListedRoute> routes;
    // The feed is open only for the listing. importSelected() opens it again from the path, so no
    // handle is kept while the dialog waits.
    try {
        const auto feed = gtfs::Feed::open(path);
        routes = gtfs::listRoutes(*feed, routetools::Encoding::Auto, diags);
    } catch (const routetools::DataError& e) {
        // The failure joins the findings gathered before it, so both are shown in the order they
        // arose.
        diags.add(e.diagnostic());
        showFindings(diags);
        return false;
    }
    showFindings(diags);
    QTreeWidgetItem* first = nullptr;
    for (const gtfs::ListedRoute& r : routes) {
        QString name = r.shortName;
        // The space goes in only between two names; a route with just a long name starts with it
        // directly, and the id in brackets follows either way.
        if (!r.longName.isEmpty()) name += (name.isEmpty() ? QString() : QStringLiteral(" ")) + r.longName;
        auto* ri = new QTreeWidgetItem(treeTrips, {QStringLiteral("%1 (%2)").arg(name, r.id)});
        ri->setData(0, RouteRole, r.id);
        ri->setData(0, HasDirectionRole, false);
        ri->setData(0, ShortNameRole, r.shortName);
        for (const gtfs::ListedDirection& d : r.directions) {
            auto* di = new QTreeWidgetItem(
                ri, {QStringLiteral("%1（%2 便）").arg(directionText(d.direction)).arg(d.trips), QString(),
                     QString::number(d.stops), QStringLiteral("%1 → %2").arg(d.from, d.to)});
            di->setData(0, RouteRole, r.id);
            di->setData(0, DirectionRole, d.direction);
            di->setData(0, HasDirectionRole, true);
            for (const gtfs::ListedTrip& t : d.tripList) {
                auto* ti = new QTreeWidgetItem(di, {t.id, timeText(t.departure), QString::number(t.stops),
                                                    QStringLiteral("%1 → %2").arg(t.from, t.to)});
                ti->setData(0, RouteRole, r.id);
                ti->setData(0, DirectionRole, d.direction);
                ti->setData(0, HasDirectionRole, true);
                ti->setData(0, TripRole, t.id);
                // Remembers the first trip in tree order that its direction names as its first
                // trip. If none does, nothing gets selected.
                if (!first && t.id == d.firstTrip) first = ti;
            }
        }
        ri->setExpanded(true);
    }
    // Making it current runs selectionChanged(), which enables the import and fills in the route
    // number, so a feed can be imported without a further click.
    if (first) treeTrips->setCurrentItem(first);
    if (routes.empty() && !diags.hasErrors())
        new QListWidgetItem(QStringLiteral("このデータには系統がありません。"), lstMessages);
    // Errors alone do not count as failure while some routes could still be listed. A feed without
    // errors and without routes returns true, with the message above.
    return !diags.hasErrors() || !routes.empty();
}

void GtfsImportDialog::selectionChanged() {
    const QTreeWidgetItem* item = treeTrips->currentItem();
    cmdImport->setEnabled(item != nullptr);
    if (!item) return;
    // The short name is kept on the route item, so a direction or trip is followed up to its root.
    while (item->parent())
        item = item->parent();
    // The route number the file is named by, until the person types another.
    if (!txtRouteNumber->isModified())
        txtRouteNumber->setText(routeNumberOf(item->data(0, ShortNameRole).toString()));
}

// Reads the controls once into a plain value, which the import and the ride then share. Nothing is
// checked here; importSelected() does that.
GtfsChoices GtfsImportDialog::choices() const {
    GtfsChoices c;
    // openFeed() showed the path with native separators, so they are turned back before the path
    // is used.
    c.feed = QDir::fromNativeSeparators(txtFeed->text());
    c.import.encoding = routetools::Encoding::Auto;
    if (const QTreeWidgetItem* item = treeTrips->currentItem()) {
        c.import.route = item->data(0, RouteRole).toString();
        // A route picked whole takes its first trip in any direction; a
        // direction picked takes its first trip.
        if (item->data(0, HasDirectionRole).toBool()) {
            const int d = item->data(0, DirectionRole).toInt();
            // A direction item for trips without one holds -1. The import's direction then stays
            // unset rather than being given -1.
            if (d >= 0) c.import.direction = d;
        }
        c.import.trip = item->data(0, TripRole).toString();
    }
    c.import.tickets =
        optTicketsPerStop->isChecked() ? gtfs::TicketScheme::PerStop : gtfs::TicketScheme::Shared;
    const int p = cboConflicts->currentIndex();
    // An index of -1, with nothing selected, would read before the array, so anything outside 0 to
    // 2 falls back to refusing conflicting fares.
    c.import.conflicts = p >= 0 && p < 3 ? Policies[p] : gtfs::ConflictPolicy::Refuse;
    c.import.fullWidth = chkFullWidth->isChecked();
    c.import.allowMissing = chkAllowMissing->isChecked();
    c.ride = chkRide->isChecked();
    c.number = txtRouteNumber->text().trimmed();
    c.speed = optSpeed10->isChecked() ? 10 : 1;
    // Left unset while the box is off, which is not the same as 0 seconds, a value the spin box
    // can also give.
    if (chkDwell->isChecked()) c.dwellSeconds = spnDwell->value();
    // A ticked box can be disabled, for instance while the ride is off, so its tick counts only
    // when the person could have changed it.
    c.makeAnnouncements = c.ride && chkMakeAnnouncements->isEnabled() && chkMakeAnnouncements->isChecked();
    return c;
}

// Checks the choices, imports, writes the ride if asked for, and only then accepts the dialog.
// Each failure before that returns nothing and leaves the dialog open with its messages, so the
// person can change a setting and try again.
std::optional<ImportedDocument> GtfsImportDialog::importSelected() {
    const GtfsChoices c = choices();
    if (c.feed.isEmpty() || c.import.route.isEmpty()) return std::nullopt;
    lstMessages->clear();
    // The number names the ride's files, so it is checked only when a ride is wanted. A plain
    // import goes through with the field empty.
    if (c.ride && !routetools::isRouteNumber(c.number)) {
        new QListWidgetItem(
            QStringLiteral(
                "系統番号「%1」は使えません。1～5 桁の数字で入れてください（先頭に 0 をつけない）。")
                .arg(c.number),
            lstMessages);
        return std::nullopt;
    }
    routetools::Diagnostics diags;
    gtfs::ImportedRoute route;
    try {
        const auto feed = gtfs::Feed::open(c.feed);
        route = gtfs::importRoute(*feed, c.import, diags);
    } catch (const routetools::DataError& e) {
        // Exceptions become findings like the others, so the one test for errors below covers both
        // a thrown failure and errors the import reported itself.
        diags.add(e.diagnostic());
    } catch (const platform::RuntimeError& e) {
        diags.error(QString(), 0, 0, e.description());
    }
    showFindings(diags);
    if (diags.hasErrors()) {
        new QListWidgetItem(QStringLiteral("エラーがあるため読み込みませんでした。"), lstMessages);
        lstMessages->scrollToBottom();
        return std::nullopt;
    }
    // Comes before the result is set: when the ride fails or is cancelled, the whole import is
    // given up and the caller gets no document.
    if (c.ride && !writeRide(c, route)) return std::nullopt;
    ImportedDocument out{documentOf(route), QString()};
    // The file is named by the route number: the digits of the short name.
    for (int i = 0; i < treeTrips->topLevelItemCount(); ++i) {
        // The current item may be a direction or a trip, so the route's own item is looked up by
        // its id to reach the short name.
        const QTreeWidgetItem* ri = treeTrips->topLevelItem(i);
        if (ri->data(0, RouteRole).toString() == c.import.route) {
            out.suggestedName = routeNumberOf(ri->data(0, ShortNameRole).toString());
            break;
        }
    }
    // The ride's reset reads the fare file the route number names in the fare
    // folder: the first save is offered exactly there.
    if (c.ride && !program_.options().fareFolder().trimmed().isEmpty()) {
        // With a ride the suggestion changes from bare digits to a full path without the
        // extension: number 56 gives the fare folder followed by "/56". It uses the number in the
        // field, which can differ from the short name's digits.
        const QString hy3 =
            model::fareFilePath(model::completeFolder(program_.options().fareFolder()), c.number);
        out.suggestedName =
            QFileInfo(hy3).absolutePath() + QStringLiteral("/") + QFileInfo(hy3).completeBaseName();
    }
    // Stored before accept() ends the modal run, so that importGtfs() finds it on the dialog
    // afterwards.
    result_ = out;
    accept();
    return result_;
}

// First makes the announcements and the ride in memory and asks all its questions, then writes,
// the ride last. A "no", a cancelled save or a failure in making them returns false before any
// announcement or ride file has been written.
bool GtfsImportDialog::writeRide(const GtfsChoices& c, const gtfs::ImportedRoute& route) {
    routetools::RideOptions o;
    o.import = c.import;
    o.number = c.number;
    o.speed = c.speed;
    o.dwellSeconds = c.dwellSeconds;
    const Options& opt = program_.options();
    const QString announcements = announcementFile(c.number);
    // Remembers how things stood at the start. It decides whether to ask before making
    // announcements, and later shows whether a file has turned up in the meantime.
    const bool existed = !announcements.isEmpty() && QFileInfo(announcements).isFile();
    // The fare file the ride's reset reads, where its readings go beside it.
    const QString fareFolder = opt.fareFolder().trimmed().isEmpty() ? QString() : opt.fareFolder();
    // An empty path stands for no fare folder; the readings then have no place to go and only the
    // announcement file is written.
    const QString hy3 =
        fareFolder.isEmpty() ? QString() : model::fareFilePath(model::completeFolder(fareFolder), c.number);
    QByteArray made;
    std::vector<std::pair<QString, QString>> readings;
    routetools::Diagnostics diags;
    try {
        if (c.makeAnnouncements) {
            if (announcements.isEmpty()) {
                new QListWidgetItem(
                    QStringLiteral("放送用データフォルダが決まっていないため、放送を作れません。"
                                   "「設定...」で決めてください。"),
                    lstMessages);
                return false;
            }
            // The person's file is never written over unasked.
            if (existed &&
                platform::MsgBox(QStringLiteral("放送ファイル %1 はもうあります。ひな形から作り直して上書き"
                                                "しますか？")
                                     .arg(QDir::toNativeSeparators(announcements)),
                                 platform::mb::YesNo | platform::mb::Question, windowTitle(),
                                 this) != platform::mb::Yes) {
                new QListWidgetItem(QStringLiteral("放送ファイルを上書きしないため、読み込みませんでした。"
                                                   "今のファイルで走るときは「放送もひな形から作る」を外して"
                                                   "ください。"),
                                    lstMessages);
                return false;
            }
            const QString templatesFile = routetools::templatesPath(opt.announceFolder());
            routetools::TemplatesLoad load = routetools::loadTemplates(templatesFile);
            // Findings about the templates join those of the ride, without the notes, and are
            // shown together with them.
            for (const routetools::Diagnostic& d : load.diags.items())
                if (d.kind != routetools::Diagnostic::Note) diags.add(d);
            routetools::AnnouncementOptions ao;
            ao.section = 1;
            ao.route = c.number;
            // The fare file has not been saved yet at this point, so its name is put together from
            // the number it is going to have.
            ao.source = c.number + QStringLiteral(".hy3");
            ao.templatesFile = QFileInfo(templatesFile).fileName();
            routetools::MadeAnnouncements m = routetools::makeAnnouncements(route.rows, load.templates, ao);
            for (const routetools::Diagnostic& d : m.diags.items())
                diags.add(d);
            // Stops before the person is asked where to save, as there would be no announcements
            // for the ride to follow.
            if (m.diags.hasErrors() || m.bytes.isEmpty()) {
                showFindings(diags);
                new QListWidgetItem(QStringLiteral("放送を作れないため読み込みませんでした。"), lstMessages);
                return false;
            }
            made = m.bytes;
            readings = documentOf(route).readings();
            // The ride is given the new bytes directly, because the file does not exist yet or
            // still holds the old announcements. It is written further down.
            o.announcements = made;
            o.announcementsFile = announcements;
        } else if (existed) {
            // The route's announcements, made already, say each stop on the ride.
            o.announcements = routetools::readInput(announcements, 1 << 20);
            o.announcementsFile = announcements;
        }
        // With neither new announcements nor a file already there, o.announcements stays unset and
        // the ride is made without them.
        const QByteArray bytes = routetools::rideOfImport(route, o, diags);
        showFindings(diags);
        // An empty result is refused as well as an error, so no empty ride file is ever offered
        // for saving.
        if (diags.hasErrors() || bytes.isEmpty()) {
            new QListWidgetItem(QStringLiteral("走る記録を作れないため読み込みませんでした。"), lstMessages);
            return false;
        }
        const QString folder = program_.recorder().tripsFolder();
        // Makes the trips folder first, so that the save dialog can open in it.
        QDir().mkpath(folder);
        const QString filter =
            QStringLiteral("操作記録 (*.trip)") + QChar(0) + QStringLiteral("*.trip") + QChar(0) + QChar(0);
        const QString path = platform::services().dialogs->saveFile(
            this, filter, folder + QStringLiteral("/") + c.number + QStringLiteral(".trip"),
            QStringLiteral("時刻表どおりに走る記録の保存"));
        // Cancelling here gives up the import as a whole, not just the ride. No announcement file
        // has been written yet, so the old one is untouched.
        if (path.isEmpty()) {
            new QListWidgetItem(QStringLiteral("走る記録の保存をやめたため、読み込みませんでした。"),
                                lstMessages);
            return false;
        }
        // The save dialog ran modal: the folder and the file are looked at again.
        if (c.makeAnnouncements && !existed && QFileInfo::exists(announcements) &&
            platform::MsgBox(QStringLiteral("放送ファイル %1 ができています。上書きしますか？")
                                 .arg(QDir::toNativeSeparators(announcements)),
                             platform::mb::YesNo | platform::mb::Question, windowTitle(),
                             this) != platform::mb::Yes) {
            // Reached when the file was missing at the start but exists after the save dialog. A
            // file that existed from the start was already asked about above and is not asked
            // about twice.
            new QListWidgetItem(QStringLiteral("放送ファイルを上書きしないため、読み込みませんでした。"),
                                lstMessages);
            return false;
        }
        if (c.makeAnnouncements) {
            // The announcement folder set in the options may not exist on disk yet.
            QDir().mkpath(QFileInfo(announcements).absolutePath());
            // Without a fare folder there is no place beside the fare file: the readings wait for 放送を作る.
            if (hy3.isEmpty())
                routetools::writeAnnouncementFiles(announcements, made);
            else
                routetools::writeAnnouncementFiles(announcements, made, routetools::readingsPath(hy3),
                                                   readings);
            new QListWidgetItem(QStringLiteral("放送ファイル %1 をひな形から作りました。")
                                    .arg(QDir::toNativeSeparators(announcements)),
                                lstMessages);
        }
        // Written after the announcements, so a failure there leaves no ride that counts on a file
        // that was never made.
        routetools::writeOutput(path, bytes);
        // The ending depends on whether the ride was given announcements, made now or read from
        // the existing file, and not on the tick box.
        new QListWidgetItem(QStringLiteral("走る記録 %1 を書きました%2。")
                                .arg(QDir::toNativeSeparators(path), o.announcements
                                                                         ? QStringLiteral("（放送つき）")
                                                                         : QStringLiteral("（放送なし）")),
                            lstMessages);
        // Set only once the ride is on disk, so a failed or cancelled attempt leaves the earlier
        // value in place.
        ridePath_ = path;
        return true;
    } catch (const routetools::DataError& e) {
        diags.add(e.diagnostic());
        showFindings(diags);
        new QListWidgetItem(QStringLiteral("走る記録を書けないため読み込みませんでした。"), lstMessages);
        return false;
    }
}

// Runs the dialog and returns the imported document, or nothing when it was closed any other way.
std::optional<ImportedDocument> importGtfs(Program& program, QWidget* parent) {
    GtfsImportDialog dialog(program, parent);
    platform::desktop().runModal(dialog);
    // Both are asked for: a document must have been stored and the dialog must have ended by being
    // accepted.
    if (dialog.imported() && dialog.result() == QDialog::Accepted) return dialog.imported();
    return std::nullopt;
}

} // namespace windows::studio
