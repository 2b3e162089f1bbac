/*
 * Forwards dialog requests to whichever dialogs object services() currently holds, and cuts and
 * measures text by its code page 932 bytes. The text helpers encode first, work on the bytes and
 * decode the result.
 */
#include "platform/ResLib.h"

#include "platform/core/Cp932.h"

#include <QSysInfo>

namespace platform {

int32_t Call_dlg100(QWidget* owner, int16_t keta, int16_t& zeroMode, int16_t& shift, int16_t& fillZero) {
    // The dialog works on copies, so the caller's values change only when the result is 1,
    // whatever the implementation does to its arguments.
    int16_t z = zeroMode, s = shift, f = fillZero;
    int r = services().dialogs->digitFormat(owner, keta, z, s, f);
    if (r == 1) {
        zeroMode = z;
        shift = s;
        fillZero = f;
    }
    return r;
}

int32_t Call_dlg110(QWidget* owner, int32_t, const QString& text) {
    services().dialogs->versionText(owner, text);
    return 1;
}

int32_t Call_dlg111(QWidget* owner, DateRecord& date) {
    return services().dialogs->datePicker(owner, date);
}

int32_t Zk3ChooseColor(QWidget* owner, uint32_t& colour, uint32_t custColors[17]) {
    uint32_t c = colour;
    int r = services().dialogs->colourPicker(owner, c, custColors);
    if (r) colour = c;
    return r;
}

QString Zk3FileDlg(QWidget* owner, int32_t, const QString& filter, const QString& initialName,
                   const QString& title) {
    return services().dialogs->openFile(owner, filter, initialName, title);
}

QString Zk3FolderDlg(QWidget* owner, const QString& title) {
    return services().dialogs->folder(owner, title);
}

QString GetOsInfo() {
    // Read once: every digit element asks as it is made, and the answer comes
    // from a file the system does not change while the program runs.
    static const QString name = QSysInfo::prettyProductName();
    return name;
}

// A double-byte character counts as 2, so "A駅" gives 3.
int32_t LenB_ASCII(const QString& text) {
    return static_cast<int32_t>(Cp932::encode(text).size());
}

// A count running past the end is cut short by mid().
QByteArray MidB(const QByteArray& bytes, int32_t first, int32_t count) {
    if (first < 1 || count <= 0 || first > bytes.size()) return {};
    return bytes.mid(first - 1, count);
}

// A cut through a double-byte character does not keep it: bytes 1 to 1 of "駅" are a lone lead
// byte, which decodes to U+FFFD.
QString MidB_ASCII(const QString& text, int32_t first, int32_t count) {
    return Cp932::decode(MidB(Cp932::encode(text), first, count));
}

} // namespace platform
