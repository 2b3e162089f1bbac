#pragma once
// 動画に書き出す… on the console's menu: a recorded trip rendered to a video
// file by the renderer (mirutasu-render, the program's --render), with a
// progress dialog whose キャンセル stops it. The renderer writes under a
// temporary name and renames at the end, so a cancelled or failed render
// leaves no file behind.
#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>

class QProgressDialog;

namespace windows {

class Program;

// This program's executable, as the system knows it.
QByteArray programPath();
// The renderer beside the program (the build) or in its library folder (an
// installation); empty when neither exists.
QByteArray rendererPath(const QByteArray& program);

class VideoExport : public QObject {
    Q_OBJECT
  public:
    explicit VideoExport(Program& program);
    ~VideoExport() override;

    // Asks for the trip and the video's name, then renders with a progress dialog.
    void choose();
    // Starts rendering trip into out with the renderer's options (--scale ...);
    // false when the renderer cannot be started (said in a message box).
    bool start(const QString& trip, const QString& out, const QStringList& options);
    bool running() const;
    void cancel();
    // The renderer's last progress: frames done and in all.
    int framesDone() const { return done_; }
    int framesTotal() const { return total_; }
    // Called once the render has ended: whether the file was written, and the
    // renderer's last words.
    std::function<void(bool ok, const QString& said)> onFinished;

  private:
    void readProgress();
    void finished(int code, QProcess::ExitStatus status);
    Program& program_;
    QProcess* process_ = nullptr;
    QProgressDialog* dialog_ = nullptr;
    QByteArray said_;
    int done_ = 0, total_ = 0;
    bool cancelled_ = false;
};

} // namespace windows
