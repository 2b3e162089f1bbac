// The backlight: each state has its own panel picture and ticket-number colour.
#include "model/PictureFile.h"
#include "platform/Services.h"
#include "platform/core/Files.h"
#include "platform/core/RuntimeError.h"
#include "windows/Form1.h"
#include "windows/Program.h"
#include "windows/frmCtl.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace windows {

namespace {

// The largest picture taken: far beyond any panel, and what the picture
// reader itself would refuse to allocate.
constexpr qint64 MaxPictureFileBytes = 64LL * 1024 * 1024;
constexpr qint64 MaxPicturePixels = 32LL * 1024 * 1024;
constexpr int DeviceIoError = 57;

// Reads a panel picture: a bitmap, GIF or JPEG file, complete. Failures carry
// the numbers the message describes: 53 the file is gone, 75 it cannot be
// opened, 57 it cannot be read, 7 it is too large to hold, 481 it is not a
// whole picture of those kinds.
QImage loadPanelPicture(const QString& path) {
    platform::OutsideFile file = platform::readOutsideFile(path, MaxPictureFileBytes);
    switch (file.refusal) {
    case platform::ReadRefusal::None:
        break;
    case platform::ReadRefusal::Missing:
    case platform::ReadRefusal::NoFolder:
        throw platform::RuntimeError(platform::err::FileNotFound);
    case platform::ReadRefusal::TooLarge:
        throw platform::RuntimeError(platform::err::OutOfMemory);
    case platform::ReadRefusal::CannotRead:
        throw platform::RuntimeError(DeviceIoError);
    default:
        throw platform::RuntimeError(platform::err::PathFileAccess);
    }
    QByteArray bytes = std::move(file.bytes);

    const model::PictureKind kind = model::pictureKind(bytes);
    if (kind == model::PictureKind::Other) throw platform::RuntimeError(platform::err::InvalidPicture);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, kind == model::PictureKind::Bitmap ? "bmp"
                                 : kind == model::PictureKind::Gif  ? "gif"
                                                                    : "jpeg");
    // Refused before any pixel is read: the header alone says how large it is.
    const QSize size = model::declaredPictureSize(bytes);
    if (size.isValid() && static_cast<qint64>(size.width()) * size.height() > MaxPicturePixels)
        throw platform::RuntimeError(platform::err::OutOfMemory);
    if (!model::pictureComplete(bytes)) throw platform::RuntimeError(platform::err::InvalidPicture);
    const QImage picture = reader.read();
    if (picture.isNull()) throw platform::RuntimeError(platform::err::InvalidPicture);
    return picture.convertToFormat(QImage::Format_RGB32);
}

} // namespace

QString describePanelPictureError(int number) {
    switch (number) {
    case 7:
    case 28:
    case 51:
        return QStringLiteral(
            "　内部的なエラーです。テルサノへ報告してください。エラー場所：frmCtl.Option4_Click()");
    case 53:
    case 75:
    case 76:
        return QStringLiteral("　画像ファイルが見つからないか、指定している場所が不正です。");
    case 57:
    case 68:
        return QStringLiteral("　デバイスエラーもしくは準備が出来ていません。");
    case 481:
        return QStringLiteral("　指定した画像の内容が不正です。この部分では扱えません。");
    default:
        return QString();
    }
}

void frmCtl::Option4_Click(int Index) {
    const Options& opt = program_.options();
    Form1& panel = *program_.form1();
    const uint32_t colour = opt.ticketNumberColour(Index);
    try {
        if (const std::optional<QString> path = opt.userPanelPicture(Index)) {
            // A user picture that is not there leaves the panel as it is, silently.
            if (platform::FileExists(*path)) panel.setPicture(loadPanelPicture(*path));
        } else {
            panel.setPicture(panel.imgRes[static_cast<size_t>(Index)]);
        }
    } catch (const platform::RuntimeError& e) {
        platform::MsgBox(QStringLiteral("エラーです。\r\n\r\nエラーコード：") + QString::number(e.number()) +
                             describePanelPictureError(e.number()),
                         platform::mb::Critical, QStringLiteral("エラー"), this);
    }
    // The colour changes whatever became of the picture.
    for (int c = 1; c <= 30; ++c)
        platform::setForeColor(panel.lblSeiriNum[static_cast<size_t>(c)], colour);
}

} // namespace windows
