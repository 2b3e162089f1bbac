#include "windows/mdlIniIoEx.h"

#include "model/SettingsFile.h"
#include "platform/Services.h"
#include "platform/core/Files.h"
#include "platform/core/RuntimeError.h"
#include "windows/Form1.h"
#include "windows/Program.h"
#include "windows/frmCtl.h"
#include "windows/frmOption.h"
#include "windows/mdlPanelModel.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

namespace windows {

namespace {

void showSettingsError(const platform::RuntimeError& e) {
    platform::MsgBox(model::errorMessageText(e), platform::mb::OkOnly, platform::ApplicationTitle());
}

// The first name beside the settings file that nothing has taken:
// "<file>.new", then "<file>.new-2" up to "-99"; empty when all are taken.
QString freeNewName(const QString& path) {
    for (int n = 1; n <= 99; ++n) {
        const QString candidate =
            n == 1 ? path + QStringLiteral(".new") : path + QStringLiteral(".new-%1").arg(n);
        const QFileInfo fi(candidate);
        if (!fi.exists() && !fi.isSymLink()) return candidate;
    }
    return {};
}

} // namespace

mdlIniIoEx::mdlIniIoEx(Program& program) : program_(program) {}

mdlIniIoEx::~mdlIniIoEx() = default;

QString mdlIniIoEx::settingsPath() const {
    return model::settingsPath(program_.settingsFolder(), platform::services().location.baseName);
}

QString mdlIniIoEx::savePath() const {
    if (newName_.isEmpty()) return settingsPath();
    // Chosen at the start; a name something else has taken since is not written over.
    const QFileInfo fi(newName_);
    if (fi.exists() || fi.isSymLink()) {
        const QString next = freeNewName(settingsPath());
        if (!next.isEmpty()) newName_ = next;
    }
    return newName_;
}

void mdlIniIoEx::takeLock(const QString& path) {
    if (lock_ || otherCopyRunning_) return;
    // Beside the file, hidden: ".MFD-3010.in4.lock".
    const QFileInfo file(path);
    lock_ = std::make_unique<QLockFile>(file.absolutePath() + QStringLiteral("/.") + file.fileName() +
                                        QStringLiteral(".lock"));
    // A running copy holds its lock however long it runs; a copy that was
    // killed left a lock naming a process that is gone, which is taken over.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0)) return;
    const bool held = lock_->error() == QLockFile::LockFailedError;
    // No lock could be made at all (a folder the program may not write):
    // the save at the quit reports that folder itself.
    lock_.reset();
    if (!held) return;
    otherCopyRunning_ = true;
    platform::MsgBox(QStringLiteral("同じ設定ファイルを使うミルタスが、ほかにも動いています。\r\n"
                                    "こちらのミルタスで変えた設定は、終了するときに保存しません。\r\n\r\n") +
                         QDir::toNativeSeparators(path),
                     platform::mb::OkOnly | platform::mb::Exclamation, platform::ApplicationTitle());
}

QString mdlIniIoEx::keepUnreadFile(const QString& path) {
    // Something that is not a file (a folder, a pipe, a device) is neither
    // read nor replaced by the save, which says so itself; an empty file
    // holds nothing to lose.
    const QFileInfo fi(path);
    if (!fi.isFile() || fi.size() == 0) return {};
    // A copy kept aside (now or at an earlier start) with the same bytes is
    // found again; only a file of which no copy could be made is kept from
    // the save.
    if (!model::keepAside(path).isEmpty()) return {};
    newName_ = freeNewName(path);
    if (newName_.isEmpty()) newName_ = path + QStringLiteral(".new");
    return QStringLiteral(
               "元のファイルの写しを残せなかったため、終了するときの設定は元のファイルに上書きせず、"
               "「%1」に保存します。")
        .arg(QFileInfo(newName_).fileName());
}

void mdlIniIoEx::SaveSettings() {
    // Another copy holds the file: its quit saves, this one's does not (as
    // its start said).
    if (!saves()) return;
    Form1& panel = *program_.form1();
    GetDegitFormats(panel, records_);
    GetOptionInfo(program_);
    program_.frmCtl()->GetCtrlDataInfo();
    panel.GetFormInfo();
    const QString target = savePath();
    try {
        model::writeSettingsFile(target, records_);
    } catch (const platform::RuntimeError& e) {
        showSettingsError(e);
        return;
    }
    if (target != settingsPath())
        platform::MsgBox(
            QStringLiteral("今回の設定は「%1」に保存しました。\r\n"
                           "設定ファイル「%2」は読み込めなかったため、変えずに残してあります。\r\n"
                           "次から今回の設定を使うには、「%2」を別の場所へ移してから、「%1」の名前を「%2」に"
                           "変えてください。")
                .arg(QFileInfo(target).fileName(), QFileInfo(settingsPath()).fileName()),
            platform::mb::OkOnly, platform::ApplicationTitle());
}

void mdlIniIoEx::LoadSettings() {
    const QString path = settingsPath();
    takeLock(path);
    std::optional<model::SettingsFileContents> contents;
    try {
        contents = model::readSettingsFile(path);
    } catch (const platform::RuntimeError& e) {
        // A name that cannot be a file is taken as no file.
        if (e.number() != platform::err::BadFileName && e.number() != platform::err::FileNotFound)
            showSettingsError(platform::RuntimeError(e.number(), e.description() + keepUnreadFile(path)));
        return;
    }
    if (!contents) return;
    // Bytes after the layout, which the save would drop, and no copy of them.
    if (contents->trailingBytes > 0 && contents->keptAside.isEmpty()) {
        const QString kept = keepUnreadFile(path);
        if (!kept.isEmpty())
            platform::MsgBox(
                QStringLiteral("設定ファイルの後ろに、このプログラムの使わないデータがあります。") + kept,
                platform::mb::OkOnly, platform::ApplicationTitle());
    }
    // The custom colours are live from here on; everything else is handed on.
    records_ = contents->records;

    try {
        Form1& panel = *program_.form1();
        SetPanelFormats(panel, records_);
        SetOptionInfo(program_);
        program_.frmCtl()->SetCtrlDataInfo();
        panel.SetFormInfo();
        SetProp(program_);
    } catch (const platform::RuntimeError& e) {
        // The rest of the file never reached the controls, and the save at the
        // end writes what the controls hold: keep the file as it was first.
        const QString aside = model::keepAside(path);
        if (aside.isEmpty()) {
            showSettingsError(platform::RuntimeError(e.number(), e.description() + keepUnreadFile(path)));
            return;
        }
        showSettingsError(platform::RuntimeError(
            e.number(), e.description() + QStringLiteral("元のファイルは「%1」として残してあります。")
                                              .arg(QFileInfo(aside).fileName())));
    }
}

} // namespace windows
