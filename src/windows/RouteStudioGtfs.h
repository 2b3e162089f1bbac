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
    QListWidget* lstMessages = nullptr;
    QPushButton* cmdImport = nullptr;
    QPushButton* cmdCancel = nullptr;

  private:
    void chooseFolder();
    void chooseZip();
    void showFindings(const routetools::Diagnostics& diags);
    void selectionChanged();

    Program& program_;
    std::optional<ImportedDocument> result_;
};

} // namespace windows::studio
