#pragma once
// The settings file: the byte image of the settings records, little-endian, no
// header and no padding; texts as a 16-bit byte count and code page 932 bytes.
// docs/settings-file.md gives the layout field by field.
//
// Failures are platform::RuntimeError: 62 a file that ends before its layout
// does, 75 a file that cannot be read or written, 76 a folder that does not
// exist, 61 a write that could not be completed.
#include "model/SettingsRecords.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace platform {
class RuntimeError;
}

namespace model {

// A file with every text empty; whatever the texts hold, its last
// SettingsFixedTailBytes (control panel, display window, custom colours and the
// cell-format table) have a fixed size.
constexpr qsizetype SettingsEmptyTextsBytes = 428;
constexpr qsizetype SettingsFixedTailBytes = 280;
// The longest text written. The byte count is 16 bits; staying below 32768 keeps
// it the same whether a reader takes it as signed or unsigned.
constexpr qsizetype SettingsMaxTextBytes = 32767;
// The largest settings file read. The longest layout this program can read is
// about 1.2 MB (every text at its 65535-byte limit); a newer version's longer
// file fits many times over. A larger file is no settings file.
constexpr qint64 MaxSettingsFileBytes = 16LL * 1024 * 1024;

// The file image of the records. A text longer than SettingsMaxTextBytes is cut
// after its last whole character that fits; a character code page 932 cannot
// hold is written as '?'.
QByteArray encode(const SettingsRecords& records);

// Reads the records from the start of 'bytes' in file order. The cell count is
// read and ignored: 30 cell formats follow whatever it says. Bytes after the
// layout are left alone; 'consumed', when given, receives the length of the
// layout read. Throws RuntimeError 62 when the data ends before the layout does
// (also when a text's byte count points past the end); nothing beyond the data
// is ever read.
SettingsRecords decode(QByteArrayView bytes, qsizetype* consumed = nullptr);

// The settings file beside the executable: its directory and its base name
// followed by ".in4". A directory with or without a separator at its end gives
// the same path.
QString settingsPath(const QString& directory, const QString& baseName);

struct SettingsFileContents {
    SettingsRecords records;
    // Bytes after the layout: the file holds more than this program writes (a
    // newer or a foreign file). They are ignored, and the next save would drop
    // them, so the file was kept aside first.
    qsizetype trailingBytes = 0;
    // Where a copy of the file was kept, or empty.
    QString keptAside;
};

// Reads the settings file at 'path'. No file there: std::nullopt, nothing
// happens. A file that cannot be read, or something that is not a plain file
// (a folder, a pipe, a device), throws RuntimeError 75 without waiting on it. A
// file larger than MaxSettingsFileBytes is not read: it is renamed to
// "<path>.damaged" (as keepAside names it) and RuntimeError 75 names the copy. A file that ends
// before its layout throws RuntimeError 62 and, unless it is empty, is first
// copied aside (keepAside) so the save at the end of the run cannot destroy the
// only copy of it; the description names the copy. The file itself is never
// changed.
std::optional<SettingsFileContents> readSettingsFile(const QString& path);

// Writes the records to 'path' whole or not at all: the bytes go to a new file
// beside it that replaces the old one only once it is complete. On failure the
// previous file stays as it was and RuntimeError 76 (no such folder), 75 (the
// file cannot be created or replaced, or the name is taken by something that is
// not a plain file: nothing is written then) or 61 (the write failed, e.g. a full disk)
// is thrown.
void writeSettingsFile(const QString& path, const SettingsRecords& records);

// Copies the file at 'path' to "<path>.damaged" (or "<path>.damaged-2", -3, ...
// when that name holds a different file; a copy with the same bytes is reused)
// and returns the copy's path; empty when there is nothing to copy or the copy
// failed. For a load that refuses one of the file's values: call it before the
// next save replaces the file.
QString keepAside(const QString& path);

// The text of a settings failure's message box: "エラー Code:", the number,
// "\r\n", "内容:", the description.
QString errorMessageText(const platform::RuntimeError& error);

} // namespace model
