/*
 * Renders a recorded trip to video by running a separate renderer program and following what it
 * prints. choose() asks for both paths and derives the options, and start() launches the process
 * and puts up the progress dialog. From then on the process's signals drive everything:
 * readProgress() gathers its error output in said_ and moves the bar, and finished() removes the
 * dialog and reports the result. cancel() only asks the renderer to end, so a cancelled render
 * passes through finished() too.
 */
#include "windows/VideoExport.h"
#include "windows/TripPlayer.h"

#include "platform/ResLib.h"
#include "platform/Services.h"
#include "windows/Form1.h"
#include "windows/Program.h"
#include "windows/TripRecorder.h"
#include "windows/frmCtl.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>
#include <QRegularExpression>

namespace windows {

// On Linux this link names the running executable. Where it cannot be read the target is empty,
// and Qt's own idea of the path is used.
QByteArray programPath() {
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    const QString target = self.symLinkTarget();
    if (!target.isEmpty()) return QFile::encodeName(target);
    return QFile::encodeName(QCoreApplication::applicationFilePath());
}

QByteArray rendererPath(const QByteArray& program) {
    const QDir dir = QFileInfo(QFile::decodeName(program)).absoluteDir();
    const QString name = QStringLiteral("mirutasu-render");
    // The program's own folder is tried first, then the build's relative library folder, whose
    // ".." parts cleanPath() folds away. isFile() is needed beside isExecutable(), as a folder can
    // carry the executable permission as well.
    for (const QString& candidate :
         {dir.filePath(name), QDir::cleanPath(dir.filePath(QStringLiteral(RENDERER_RELDIR "/") + name))}) {
        const QFileInfo f(candidate);
        if (f.isFile() && f.isExecutable()) return QFile::encodeName(f.absoluteFilePath());
    }
    return {};
}

VideoExport::VideoExport(Program& program) : program_(program) {}

VideoExport::~VideoExport() {
    if (running()) {
        // Set before the signal is sent: finished() may run during the wait below, and must not
        // report the forced end as a failure in a message box.
        cancelled_ = true;
        process_->terminate();
        process_->waitForFinished(5000);
    }
}

// A process still starting counts as running, so a second start() is refused during the launch.
bool VideoExport::running() const {
    return process_ && process_->state() != QProcess::NotRunning;
}

void VideoExport::choose() {
    if (running()) return;
    QWidget* owner = program_.frmCtl();
    const QString filter = tripFileFilter();
    const QString trip = platform::Zk3FileDlg(owner, 0, filter, program_.recorder().tripsFolder(),
                                              QStringLiteral("動画にする操作記録"));
    if (trip.isEmpty()) return;
    const QFileInfo t(trip);
    const QString formats = QStringLiteral("MP4 動画") + QChar(0) + QStringLiteral("*.mp4") + QChar(0) +
                            QStringLiteral("透過つき ProRes 4444") + QChar(0) + QStringLiteral("*.mov") +
                            QChar(0) + QStringLiteral("透過つき VP9") + QChar(0) + QStringLiteral("*.webm") +
                            QChar(0) + QStringLiteral("Matroska") + QChar(0) + QStringLiteral("*.mkv") +
                            QChar(0) + QChar(0);
    // Only the last extension is replaced in the suggested name: "ride.a.txt" becomes
    // "ride.a.mp4", in the trip's own folder.
    const QString out = platform::services().dialogs->saveFile(
        owner, formats, t.absoluteDir().filePath(t.completeBaseName() + QStringLiteral(".mp4")),
        QStringLiteral("動画の保存先"));
    if (out.isEmpty()) return;
    // The typed extension decides about transparency, whichever filter was chosen; in lower case,
    // "Ride.MOV" counts as mov.
    const QString suffix = QFileInfo(out).suffix().toLower();
    // FitScale marks a panel fitted to its window and is not a usable factor, so the video is then
    // made at 2.0; otherwise it takes the panel's scale.
    QStringList options{
        QStringLiteral("--scale"),
        QString::number(program_.form1()->scale() == Form1::FitScale ? 2.0 : program_.form1()->scale())};
    // The formats that keep alpha get a clear background; the others the face.
    if (suffix == QLatin1String("mov") || suffix == QLatin1String("webm"))
        options << QStringLiteral("--background") << QStringLiteral("transparent");
    start(trip, out, options);
}

bool VideoExport::start(const QString& trip, const QString& out, const QStringList& options) {
    if (running()) return false;
    const QByteArray self = programPath();
    const QByteArray renderer = rendererPath(self);
    if (renderer.isEmpty()) {
        platform::MsgBox(QStringLiteral("動画に書き出す部品（mirutasu-render）が見つかりません。"),
                         platform::mb::Exclamation);
        return false;
    }
    // The previous process object is kept until here, because finished() runs from that object's
    // own signal and cannot delete it directly.
    delete process_;
    process_ = new QProcess(this);
    said_.clear();
    done_ = total_ = 0;
    cancelled_ = false;
    // The renderer reads the settings this program reads. The paths go to it
    // as words of their own, never through a shell.
    const platform::AppLocation& at = platform::services().location;
    QStringList args{QStringLiteral("--as"), QDir(at.directory).filePath(at.baseName), trip, out};
    args << options;
    // Connected before the start, so that no output or early end goes unheard.
    connect(process_, &QProcess::readyReadStandardError, this, &VideoExport::readProgress);
    connect(process_, &QProcess::finished, this, &VideoExport::finished);
    process_->start(QFile::decodeName(renderer), args);
    if (!process_->waitForStarted(5000)) {
        platform::MsgBox(QStringLiteral("動画の書き出しを始められませんでした。"), platform::mb::Exclamation);
        return false;
    }
    // A range of 0 to 0 shows a busy bar until readProgress() learns the number of frames.
    dialog_ = new QProgressDialog(QStringLiteral("動画に書き出しています…\n") + QFileInfo(out).fileName(),
                                  QStringLiteral("キャンセル"), 0, 0, program_.frmCtl());
    dialog_->setWindowTitle(QStringLiteral("動画に書き出す"));
    dialog_->setObjectName(QStringLiteral("videoExportProgress"));
    dialog_->setMinimumDuration(0);
    // Reaching the last frame must neither close nor reset the dialog, as the renderer may still
    // be at work; finished() takes it down.
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    connect(dialog_, &QProgressDialog::canceled, this, &VideoExport::cancel);
    dialog_->show();
    return true;
}

void VideoExport::cancel() {
    if (!running()) return;
    cancelled_ = true;
    // The renderer takes the signal as a cancel and removes what it wrote.
    process_->terminate();
}

void VideoExport::readProgress() {
    // A read may end in the middle of a line, so the output is joined up and its last 400 bytes
    // are searched each time. With "frames 10/300" and "frames 11/300" both in that stretch, the
    // later one counts.
    said_ += process_->readAllStandardError();
    static const QRegularExpression progress(QStringLiteral("frames (\\d+)/(\\d+)"));
    QRegularExpressionMatchIterator it = progress.globalMatch(QString::fromLocal8Bit(said_.right(400)));
    QRegularExpressionMatch last;
    while (it.hasNext())
        last = it.next();
    if (!last.hasMatch()) return;
    done_ = last.captured(1).toInt();
    total_ = last.captured(2).toInt();
    if (dialog_) {
        // A maximum of 0 would turn the bar back into a busy one, so it is at least 1, and the
        // value is held to the same limit.
        dialog_->setMaximum(std::max(1, total_));
        dialog_->setValue(std::min(done_, std::max(1, total_)));
    }
}

void VideoExport::finished(int code, QProcess::ExitStatus status) {
    // Collects what was still in the pipe at the exit, which can include the renderer's closing
    // line.
    said_ += process_->readAllStandardError();
    if (dialog_) {
        // Deleted later, in case one of the dialog's own handlers is still on the stack; the null
        // pointer stops readProgress() from using it meanwhile.
        dialog_->deleteLater();
        dialog_ = nullptr;
    }
    // A render that was cancelled but still exited with code 0 does not count as a success.
    const bool ok = status == QProcess::NormalExit && code == 0 && !cancelled_;
    // The renderer's last line says what became of the render.
    QStringList lines =
        QString::fromLocal8Bit(said_).split(QRegularExpression(QStringLiteral("[\r\n]")), Qt::SkipEmptyParts);
    const QString last = lines.isEmpty() ? QString() : lines.last().trimmed();
    // A callback takes the place of the message boxes. Without one, a cancelled render ends
    // silently, since the operator asked for it.
    if (onFinished) {
        onFinished(ok, last);
    } else if (!ok && !cancelled_) {
        platform::MsgBox(QStringLiteral("動画に書き出せませんでした。\r\n\r\n") + last,
                         platform::mb::Exclamation);
    } else if (ok) {
        platform::MsgBox(QStringLiteral("動画に書き出しました。"), platform::mb::Information);
    }
}

} // namespace windows
