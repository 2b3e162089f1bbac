#pragma once
// The resource library: dialogs, the operating-system name, byte-wise text on
// code page 932 and the ticket-plugin host. Dialogs go through the
// ResourceDialogs seam, so tests answer them without a window.
#include "platform/Services.h"

#include <QString>
#include <cstdint>

class QWidget;
class QPainter;
class QPlainTextEdit;
class QComboBox;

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

// Ticket-plugin host. Until plugins are supported every file is "not a plugin".
struct PluginInfoRecord {
    int32_t fields[14] = {};
};
int32_t ZK4_GetPlgInfo(const QString& path, PluginInfoRecord& info);
void ZK4_SetPlgComment(const QString& path, QPlainTextEdit* box);
void ZK4_SetCorpAddList(const QString& path, QComboBox* list);
// Draws the ticket for the stop; name is in/out (the plugin may hand back another).
int32_t ZK4_DrawSeiriken(const QString& path, QPainter* dc, QString& name, const QString& date,
                         const QString& time, int32_t route, int16_t ticketNumber, int16_t row,
                         int16_t company);

} // namespace platform
