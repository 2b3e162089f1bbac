#pragma once
// 「放送を作る」: the route's announcement file made from the templates
// (routetools' AnnouncementMaker): the templates and their chimes to edit
// (kept in the user's templates file in the announcement folder), the lines
// they give for the route, 試聴 through the voice, and 書き出す, which writes
// the announcement file into the announcement folder and the readings file
// beside the fare file.
#include "model/RouteDocument.h"
#include "routetools/AnnouncementMaker.h"

#include <QDialog>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace windows {
class Program;
}

namespace windows::studio {

class AnnouncementDialog : public QDialog {
    Q_OBJECT
  public:
    AnnouncementDialog(Program& program, QWidget* parent, const model::RouteDocument& doc,
                       const QString& hy3Path);

    // The templates as the fields say.
    routetools::AnnouncementTemplates templates() const;
    // The route's lines from the fields (also with faults: as far as they go).
    const routetools::MadeAnnouncements& made() const { return made_; }
    // 試聴: the selected line, with its chime, through the voice.
    void listen();
    // 書き出す: the templates saved, the announcement and readings files written.
    // False, with the reason in the messages, when nothing was written.
    bool writeFiles();
    // Where 書き出す writes (empty when the route has no number to name it by).
    QString announcementPath() const;
    QString readingsPath() const;

    // Controls, by the names tests find them by; one field and one chime per
    // kind, in routetools::AllAnnouncementKinds order.
    std::array<QLineEdit*, routetools::AnnouncementKindCount> txtTemplate{};
    std::array<QComboBox*, routetools::AnnouncementKindCount> cboChime{};
    std::array<QLabel*, routetools::AnnouncementKindCount> lblProblem{};
    QListWidget* lstLines = nullptr;
    QListWidget* lstMessages = nullptr;
    QPushButton* cmdDefaults = nullptr;
    QPushButton* cmdListen = nullptr;
    QPushButton* cmdStop = nullptr;
    QPushButton* cmdWrite = nullptr;
    QPushButton* cmdClose = nullptr;

  private:
    void showTemplates(const routetools::AnnouncementTemplates& t);
    void refresh();
    void say(const QString& text, bool error = false);

    Program& program_;
    model::RouteDocument doc_;
    QString hy3Path_;
    QString route_;
    QString templatesFile_;
    routetools::MadeAnnouncements made_;
    // The announcement file the person agreed to write over, or this dialog wrote.
    QString agreedPath_;
    bool filling_ = false;
};

} // namespace windows::studio
