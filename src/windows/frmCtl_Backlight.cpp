// The backlight: each state has its own panel picture and ticket-number colour.
#include "platform/Files.h"
#include "platform/RuntimeError.h"
#include "platform/Services.h"
#include "windows/Form1.h"
#include "windows/Program.h"
#include "windows/frmCtl.h"

#include <QImageReader>

namespace windows {

namespace {

QString describePictureError(int number) {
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

QImage loadPicture(const QString& path) {
    QImageReader reader(path);
    QImage img = reader.read();
    if (img.isNull()) {
        if (reader.error() == QImageReader::FileNotFoundError)
            throw platform::RuntimeError(platform::err::FileNotFound);
        if (reader.error() == QImageReader::DeviceError)
            throw platform::RuntimeError(platform::err::PathFileAccess);
        throw platform::RuntimeError(platform::err::InvalidPicture);
    }
    return img.convertToFormat(QImage::Format_RGB32);
}

} // namespace

void frmCtl::Option4_Click(int Index) {
    const Options& opt = program_.options();
    Form1& panel = *program_.form1();
    const uint32_t colour = opt.ticketNumberColour(Index);
    try {
        if (const std::optional<QString> path = opt.userPanelPicture(Index)) {
            if (platform::FileExists(*path)) panel.setPicture(loadPicture(*path));
        } else {
            panel.setPicture(panel.imgRes[static_cast<size_t>(Index)]);
        }
    } catch (const platform::RuntimeError& e) {
        platform::MsgBox(QStringLiteral("エラーです。\r\n\r\nエラーコード：") + QString::number(e.number()) +
                             describePictureError(e.number()),
                         platform::mb::Critical, QStringLiteral("エラー"), this);
    }
    for (int c = 1; c <= 30; ++c)
        platform::setForeColor(panel.lblSeiriNum[static_cast<size_t>(c)], colour);
}

} // namespace windows
