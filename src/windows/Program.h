#pragma once
// The program object: owns the three windows and the module state, creates
// them in the start-up order, and lets the windows reach each other.
#include "model/DataIo.h"
#include "model/OptionValues.h"
#include "model/SettingsRecords.h"
#include "sound/mdlM_Tape.h"
#include "windows/Form1.h"
#include "windows/Options.h"
#include "windows/ViewPrefs.h"

#include <functional>
#include <memory>

namespace windows {

class frmCtl;
class frmOption;
class mdlIniIoEx;
class TripRecorder;
class TripPlayer;
class VideoExport;
class RouteEditor;

class Program {
  public:
    Program();
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The panel's load step: the whole start-up sequence.
    void start();

    // The folder of the settings file and its companions (view preferences,
    // trips), chosen once, at the start, and kept for the whole run: the
    // quit saves where the start read, whatever the folder's rights are by
    // then.
    const QString& settingsFolder();

    Form1* form1() { return form1_.get(); }
    windows::frmCtl* frmCtl() { return frmCtl_.get(); }
    // Created, hidden, the first time anything touches it: the first 設定…
    // (nothing at start-up needs it).
    windows::frmOption* frmOption();
    bool frmOptionLoaded() const { return frmOption_ != nullptr; }

    // The options, read by name.
    const Options& options() const { return options_; }
    // The options themselves: written by a settings load, the model defaults
    // and the options dialog's "OK".
    model::OptionValues& optionValues() { return optionValues_; }
    const model::OptionValues& optionValues() const { return optionValues_; }

    model::DataIo& dataIo() { return dataIo_; }
    sound::mdlM_Tape& tape() { return tape_; }
    mdlIniIoEx& ini() { return *ini_; }
    // The settings records' display-window position (twips).
    model::FormInfo& formInfo();

    // Called with the name of each start-up step as it begins (for tests and
    // the start-up time measurement).
    std::function<void(const char*)> onStartupStep;
    void startupStep(const char* name) {
        if (onStartupStep) onStartupStep(name);
    }

    // Recording the operator's actions into a trip file, and replaying one.
    TripRecorder& recorder() { return *recorder_; }
    TripPlayer& player() { return *player_; }
    // 動画に書き出す…: a trip rendered to a video file by the renderer.
    VideoExport& videoExport() { return *videoExport_; }

    // How the panel is shown and how a replay starts, kept in a file of their
    // own beside the settings file. Each change is applied and written at once.
    const ViewPrefs& viewPrefs() const { return viewPrefs_; }
    void setPanelScale(double scale);
    void setPanelOnTop(bool on);
    void setReplayCountdown(bool on);
    // 同期再生中もスクロールする: kept in the view file, applied at once.
    void setScrollDuringSyncPlay(bool on);
    // Moves the console off the panel when it covers part of it and the
    // screen has room elsewhere (see placeClearOf).
    void keepConsoleClearOfPanel();
    // Brings the console back in front (from under other windows, or minimised).
    void showConsole();

    // 路線データ編集: the route editor, made at its first opening (nothing
    // before). showRouteEditor brings it in front.
    RouteEditor* routeEditor() { return routeEditor_.get(); }
    RouteEditor& showRouteEditor();
    // Whether the program may end as far as the route editor is concerned:
    // its unsaved changes saved or given up (asked), or none.
    bool routeEditorMayClose();

    // Ends the program at once, without further events of any window.
    void endProgram();
    std::function<void()> onEnd;

  private:
    void applyViewPrefs();
    void placeRouteEditor();
    void applyScrollDuringSyncPlay();
    void saveViewPrefs();
    // The console's caption says when a recording or a replay runs.
    void showTripState();
    model::DataIo dataIo_;
    model::OptionValues optionValues_;
    Options options_{*this};
    sound::mdlM_Tape tape_;
    std::unique_ptr<mdlIniIoEx> ini_;
    std::unique_ptr<Form1> form1_;
    std::unique_ptr<windows::frmCtl> frmCtl_;
    std::unique_ptr<windows::frmOption> frmOption_;
    std::unique_ptr<TripRecorder> recorder_;
    std::unique_ptr<TripPlayer> player_;
    std::unique_ptr<VideoExport> videoExport_;
    std::unique_ptr<RouteEditor> routeEditor_;
    ViewPrefs viewPrefs_;
    QString settingsFolder_;
};

} // namespace windows
