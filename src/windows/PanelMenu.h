#pragma once
// The right button's menus. On the panel: 拡大 ×1 / ×1.5 / ×2 / ×3 / 画面に合わせる,
// 全画面表示 (F11), 常に手前に表示, 同期再生中もスクロールする and コンソールを表示. On the console:
// recording and replaying a trip, 動画に書き出す… and 路線データ編集….
#include <QMenu>
#include <array>

class QAction;
class QActionGroup;

namespace windows {

class Program;
class frmCtl;

class PanelMenu : public QMenu {
    Q_OBJECT
  public:
    PanelMenu(Program& program, QWidget* parent);
    // The scale choices, in the order of Form1::Scales.
    QAction* scaleAction(int i) const { return scales_[static_cast<size_t>(i)]; }
    QAction* fitAction() const { return fit_; }
    QAction* fullScreenAction() const { return fullScreen_; }
    QAction* onTopAction() const { return onTop_; }
    QAction* scrollDuringSyncPlayAction() const { return scrollDuringSyncPlay_; }
    QAction* showConsoleAction() const { return showConsole_; }
    // Marks the panel's current scale and on-top state (done before each showing).
    void sync();

  private:
    Program& program_;
    std::array<QAction*, 4> scales_{};
    QAction* fit_ = nullptr;
    QAction* fullScreen_ = nullptr;
    QAction* onTop_ = nullptr;
    QAction* scrollDuringSyncPlay_ = nullptr;
    QAction* showConsole_ = nullptr;
};

class ConsoleMenu : public QMenu {
    Q_OBJECT
  public:
    ConsoleMenu(Program& program, QWidget* parent);
    QAction* startRecordingAction() const { return startRecording_; }
    QAction* stopRecordingAction() const { return stopRecording_; }
    QAction* playAction() const { return play_; }
    QAction* stopPlayingAction() const { return stopPlaying_; }
    QAction* countdownAction() const { return countdown_; }
    QAction* exportVideoAction() const { return exportVideo_; }
    QAction* routeEditorAction() const { return routeEditor_; }
    // Enables what can be done now (done before each showing).
    void sync();

  private:
    Program& program_;
    QAction* startRecording_ = nullptr;
    QAction* stopRecording_ = nullptr;
    QAction* play_ = nullptr;
    QAction* stopPlaying_ = nullptr;
    QAction* countdown_ = nullptr;
    QAction* exportVideo_ = nullptr;
    QAction* routeEditor_ = nullptr;
};

// Gives the console its menu: a right click on the console opens it, except
// on a digit list, where the right button counts the digit down.
void installConsoleMenu(frmCtl& console, Program& program);

} // namespace windows
