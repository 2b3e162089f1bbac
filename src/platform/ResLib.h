#pragma once
// The resource library: dialogs, the operating-system name and byte-wise text
// on code page 932. Dialogs go through the ResourceDialogs seam, so tests
// answer them without a window. Its ticket-plugin host draws, so it lives
// above this library, in preview/PluginHost.h.
#include "platform/Services.h"

#include <QString>
#include <cstdint>

class QWidget;

namespace platform {

int32_t Call_dlg100(QWidget* owner, int16_t keta, int16_t& zeroMode, int16_t& shift, int16_t& fillZero);
int32_t Call_dlg110(QWidget* owner, int32_t mode, const QString& text);
int32_t Call_dlg111(QWidget* owner, DateRecord& date);
int32_t Zk3ChooseColor(QWidget* owner, uint32_t& colour, uint32_t custColors[17]);
QString Zk3FileDlg(QWidget* owner, int32_t flags, const QString& filter, const QString& initialName,
                   const QString& title);
QString Zk3FolderDlg(QWidget* owner, const QString& title);

// The running system's name ("Debian GNU/Linux 12 (bookworm)", ...).
QString GetOsInfo();

// Byte length of the text's code page 932 form.
int32_t LenB_ASCII(const QString& text);
// Bytes first .. first + count - 1 (first counted from 1) of the code page 932
// form, as text; fewer when the text ends sooner, empty when first lies beyond
// the end.
QString MidB_ASCII(const QString& text, int32_t first, int32_t count);
// The same on bytes already encoded; the text helpers above use it.
QByteArray MidB(const QByteArray& bytes, int32_t first, int32_t count);

} // namespace platform
