#pragma once
// 「GTFS-JP 読み込み」: picks a feed (a folder or a .zip), lists its routes,
// directions and trips, takes the import's options and imports one trip as a
// route document, with the import's findings shown in the dialog. The import
// itself is routetools' (the same as `hy3tool gtfs`); the dialog only turns
// its controls into the options value.
#include "routetools/Gtfs.h"
#include "windows/RouteStudioHooks.h"

#include <QDialog>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace windows::studio {

// What the dialog's controls say.
struct GtfsChoices {
    QString feed;
    routetools::gtfs::ImportOptions import;
    // 時刻表どおりに走る記録も作る: the ride of the same trip, with the route
    // number its reset enters, the speed and the dwell.
    bool ride = false;
    QString number;
    int speed = 1;
    std::optional<int> dwellSeconds;
    // 放送もひな形から作る: the route's announcement file made from the
    // user's templates and written with the ride, which then speaks it.
    bool makeAnnouncements = false;
};

class GtfsImportDialog : public QDialog {
    Q_OBJECT
  public:
    GtfsImportDialog(Program& program, QWidget* parent);
    ~GtfsImportDialog() override;

    // Opens the feed and lists it; false (with the findings in the list) when
    // it cannot be read.
    bool openFeed(const QString& path);
    // The options the controls give, with the selected route, direction and trip.
    GtfsChoices choices() const;
    // 読み込む: imports with choices(); the document when the import found no
    // error (and the dialog is accepted), nothing otherwise.
    std::optional<ImportedDocument> importSelected();
    const std::optional<ImportedDocument>& imported() const { return result_; }
    // The ride file written by the last import; empty when none.
    const QString& ridePath() const { return ridePath_; }

    // Controls, by the names tests find them by.
    QPushButton* cmdFeedFolder = nullptr;
    QPushButton* cmdFeedZip = nullptr;
    QLineEdit* txtFeed = nullptr;
    QTreeWidget* treeTrips = nullptr;
    QRadioButton* optTicketsPerStop = nullptr;
    QRadioButton* optTicketsShared = nullptr;
    QComboBox* cboConflicts = nullptr;
    QCheckBox* chkFullWidth = nullptr;
    QCheckBox* chkAllowMissing = nullptr;
    QCheckBox* chkRide = nullptr;
    QLineEdit* txtRouteNumber = nullptr;
    QRadioButton* optSpeed1 = nullptr;
    QRadioButton* optSpeed10 = nullptr;
    QCheckBox* chkDwell = nullptr;
    QSpinBox* spnDwell = nullptr;
    QCheckBox* chkMakeAnnouncements = nullptr;
    QLabel* lblAnnouncements = nullptr;
    QListWidget* lstMessages = nullptr;
    QPushButton* cmdImport = nullptr;
    QPushButton* cmdCancel = nullptr;

  private:
    void chooseFolder();
    void chooseZip();
    void showFindings(const routetools::Diagnostics& diags);
    void selectionChanged();
    void rideToggled();
    // The announcement box and its line for the route number typed: checked
    // when the announcement folder has no file for it yet (until the person
    // sets the box), the file that is there used as it is otherwise.
    void announcementsChanged();
    // The announcement file the ride speaks, for the route number; empty
    // without an announcement folder or a usable number.
    QString announcementFile(const QString& number) const;
    // The ride's file: built, its name asked for and written; false (said in
    // the list) when it could not be.
    bool writeRide(const GtfsChoices& c, const routetools::gtfs::ImportedRoute& route);

    Program& program_;
    std::optional<ImportedDocument> result_;
    QString ridePath_;
    bool updatingAnnouncements_ = false;
    bool announcementsSet_ = false; // the person set the box: it stays as they set it
};

} // namespace windows::studio
