#include "model/SettingsFile.h"

#include "platform/core/Cp932.h"
#include "platform/core/Files.h"
#include "platform/core/RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>

namespace model {

namespace {

using platform::RuntimeError;

// The one statement of the file's order. Writing and reading both walk it, so
// the two can never disagree about where a field lies.
template <class Io, class Records> void walk(Io& io, Records& r) {
    io.text(r.dataFolder.FareDataFolder);
    io.text(r.dataFolder.AnnounceDataFolder);

    auto& p = r.panel;
    io.i16(p.AutoTicketNumbers);
    for (auto& c : p.TicketNumberColor)
        io.u32(c);
    io.i16(p.TicketNumberStyle);
    io.i16(p.TicketNumberZeroPad);
    io.i16(p.PanelAssignAutomatic);
    io.i16(p.PanelAssignIndividual);
    for (auto& s : p.PanelPictureSource) {
        io.i16(s.BuiltIn);
        io.i16(s.User);
    }
    for (auto& t : p.PanelPicturePath)
        io.text(t);

    auto& d = r.degit;
    io.u32(d.DigitBackColor);
    io.u32(d.DigitUnlitColor);
    io.u32(d.DigitLitColor);
    io.i16(d.InfoStopOrderOn);
    io.i16(d.InfoStopOrderCell);
    io.i16(d.InfoCountFromZero);
    io.i16(d.InfoTicketNumberOn);
    io.i16(d.InfoTicketNumberCell);
    io.i16(d.InfoRouteNumberOn);
    io.i16(d.InfoRouteNumberCell);
    io.i16(d.InfoDataColumnOn);
    io.i16(d.InfoDataColumnColumn);
    io.i16(d.InfoDataColumnCell);

    auto& c = r.chimei;
    io.u32(c.StopNameBackColor);
    io.u32(c.StopNameForeColor);
    io.i16(c.StopNameFontMode);
    io.i16(c.StopNameBold);
    io.i16(c.NextPrefixMode);
    io.u32(c.NextPrefixColor);
    io.i16(c.NextPrefixFontMode);
    io.i16(c.NextPrefixBold);

    auto& s = r.sound;
    io.text(s.SoundFile[0]);
    io.text(s.SoundFile[1]);
    io.i16(s.StepSoundAlways);
    io.i16(s.StepSoundByColumn);
    io.i16(s.StepSoundSync);
    io.i16(s.StepSoundAsync);
    io.text(s.SoundFile[7]);
    io.i16(s.StepSoundColumn);
    for (int i : {8, 9, 10})
        io.text(s.SoundFile[i]);
    io.i16(s.PreAnnounceSoundAlways);
    io.i16(s.PreAnnounceSoundByFlag);
    io.i16(s.PreAnnounceSoundSync);
    io.i16(s.PreAnnounceSoundAsync);
    for (int i : {3, 4, 5, 6})
        io.text(s.SoundFile[i]);

    auto& t = r.seiriken;
    io.i16(t.UseTicketPreview);
    io.text(t.TicketPluginPath);
    io.i16(t.TicketDatePerPrint);
    io.i16(t.TicketDateHeld);
    io.i16(t.TicketDateFixed);
    io.text(t.TicketFixedDate);

    auto& k = r.ctrlData;
    io.i16(k.EntryFrameBehind);
    io.i32(k.ScrollSpeed);
    io.i32(k.ScrollInterval);
    io.i16(k.LateNightFare);
    io.i16(k.PreviewOpen);
    io.i32(k.Left);
    io.i32(k.Top);

    io.i32(r.form.Left);
    io.i32(r.form.Top);

    for (auto& colour : r.custColors)
        io.u32(colour);

    io.cellCount();
    for (auto& f : r.degitFormat) {
        io.i16(f.Shift);
        io.i16(f.ZeroMode);
        io.i16(f.FillZero);
    }
}

// Cuts a code page 932 text after its last whole character within 'limit' bytes.
// Lead bytes are recognised from the start, since a trail byte can look like one.
QByteArray cutToWholeCharacters(const QByteArray& text, qsizetype limit) {
    if (text.size() <= limit) return text;
    qsizetype end = 0;
    while (end < limit) {
        qsizetype width = platform::Cp932::isLeadByte(static_cast<unsigned char>(text[end])) ? 2 : 1;
        if (end + width > limit) break;
        end += width;
    }
    return text.left(end);
}

class Writer {
  public:
    QByteArray out;

    void i16(int16_t v) { putLittleEndian(static_cast<uint16_t>(v), 2); }
    void i32(int32_t v) { putLittleEndian(static_cast<uint32_t>(v), 4); }
    void u32(uint32_t v) { putLittleEndian(v, 4); }
    void text(const QString& t) {
        QByteArray bytes = cutToWholeCharacters(platform::Cp932::encode(t), SettingsMaxTextBytes);
        putLittleEndian(static_cast<uint16_t>(bytes.size()), 2);
        out.append(bytes);
    }
    void cellCount() { i16(FareCellCount); }

  private:
    void putLittleEndian(uint32_t v, int width) {
        for (int i = 0; i < width; ++i)
            out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
};

// Thrown inside the reader when the data ends; decode turns it into error 62.
struct EndOfData {};

class Reader {
  public:
    explicit Reader(QByteArrayView bytes) : b_(bytes) {}
    qsizetype position() const { return pos_; }

    void i16(int16_t& v) { v = static_cast<int16_t>(take(2)); }
    void i32(int32_t& v) { v = static_cast<int32_t>(take(4)); }
    void u32(uint32_t& v) { v = take(4); }
    void text(QString& t) {
        const qsizetype n = static_cast<uint16_t>(take(2));
        need(n);
        t = platform::Cp932::decode(b_.sliced(pos_, n).toByteArray());
        pos_ += n;
    }
    void cellCount() { take(2); }

  private:
    void need(qsizetype n) const {
        if (n > b_.size() - pos_) throw EndOfData{};
    }
    uint32_t take(int width) {
        need(width);
        uint32_t v = 0;
        for (int i = 0; i < width; ++i)
            v |= static_cast<uint32_t>(static_cast<uint8_t>(b_[pos_ + i])) << (8 * i);
        pos_ += width;
        return v;
    }

    QByteArrayView b_;
    qsizetype pos_ = 0;
};

QString fileNameOf(const QString& path) {
    return QFileInfo(path).fileName();
}

QString asideCandidate(const QString& path, int n) {
    return n == 1 ? path + QStringLiteral(".damaged") : path + QStringLiteral(".damaged-%1").arg(n);
}

// Renames the file at 'path' to the first free "<path>.damaged" name; empty
// when that fails.
QString moveAside(const QString& path) {
    for (int n = 1; n <= 99; ++n) {
        const QString candidate = asideCandidate(path, n);
        if (QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink()) continue;
        // The system's rename alone: QFile::rename would fall back to copying
        // the whole file when the rename fails.
        return std::rename(QFile::encodeName(path).constData(), QFile::encodeName(candidate).constData()) == 0
                   ? candidate
                   : QString();
    }
    return {};
}

enum class WriteFailure { None, Open, Write, Replace };

// Writes 'bytes' to a new file beside 'path' and puts it in the place of 'path'
// only once every byte is written, so the old file stays whole when anything
// fails (no room, no permission, the program killed half way).
WriteFailure writeWhole(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // Never fall back to writing over the old file in place.
    file.setDirectWriteFallback(false);
    // Unbuffered, so a write cut short shows in its count: a buffered QSaveFile
    // (Qt 6.4) commits a file whose final flush ran out of room as if it were whole.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return WriteFailure::Open;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return WriteFailure::Write;
    }
    if (!file.commit())
        return file.error() == QFileDevice::RenameError ? WriteFailure::Replace : WriteFailure::Write;
    return WriteFailure::None;
}

} // namespace

QByteArray encode(const SettingsRecords& records) {
    Writer w;
    walk(w, records);
    return w.out;
}

SettingsRecords decode(QByteArrayView bytes, qsizetype* consumed) {
    SettingsRecords r;
    Reader reader(bytes);
    try {
        walk(reader, r);
    } catch (const EndOfData&) {
        throw RuntimeError(platform::err::InputPastEnd,
                           QStringLiteral("設定ファイルが途中で終わっているため、読み込みませんでした。"));
    }
    if (consumed) *consumed = reader.position();
    return r;
}

QString settingsPath(const QString& directory, const QString& baseName) {
    return QDir(directory).filePath(baseName + QStringLiteral(".in4"));
}

std::optional<SettingsFileContents> readSettingsFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return std::nullopt;
    // Only a plain file (or a link to one) is read: a pipe would wait for a
    // writer for ever and a device may never end.
    if (!info.isFile()) throw RuntimeError(platform::err::PathFileAccess);
    if (info.size() > MaxSettingsFileBytes) {
        // Far larger than any settings file: not read, and moved aside whole
        // rather than copied, so the save at the end writes a new file beside it.
        const QString aside = moveAside(path);
        QString text = QStringLiteral("設定ファイルが大きすぎるため、読み込みませんでした。");
        if (!aside.isEmpty())
            text += QStringLiteral("元のファイルは「%1」として残してあります。").arg(fileNameOf(aside));
        throw RuntimeError(platform::err::PathFileAccess, text);
    }
    const QByteArray bytes = platform::readRegularFile(path, MaxSettingsFileBytes);

    SettingsFileContents contents;
    qsizetype consumed = 0;
    try {
        contents.records = decode(bytes, &consumed);
    } catch (const RuntimeError& e) {
        if (bytes.isEmpty())
            throw RuntimeError(e.number(), QStringLiteral("設定ファイルが空のため、読み込みませんでした。"));
        const QString aside = keepAside(path);
        if (aside.isEmpty()) throw;
        throw RuntimeError(
            e.number(),
            e.description() +
                QStringLiteral("元のファイルは「%1」として残してあります。").arg(fileNameOf(aside)));
    }
    contents.trailingBytes = bytes.size() - consumed;
    if (contents.trailingBytes > 0) contents.keptAside = keepAside(path);
    return contents;
}

void writeSettingsFile(const QString& path, const SettingsRecords& records) {
    const QFileInfo info(path);
    if (!info.absoluteDir().exists()) throw RuntimeError(platform::err::PathNotFound);
    // Only a plain file is replaced. Saving over a folder, a pipe or a device
    // (or a link to one) would put a file in the place of something that is not
    // ours: a link to /dev/zero would replace the device itself.
    if (info.exists() && !info.isFile())
        throw RuntimeError(
            platform::err::PathFileAccess,
            QStringLiteral("設定ファイルの場所にフォルダーや装置などファイルでないものがあるため、"
                           "保存できませんでした。"));
    const QString kept =
        info.isFile() ? QStringLiteral("前回の設定ファイルはそのまま残っています。") : QString();
    switch (writeWhole(path, encode(records))) {
    case WriteFailure::None:
        return;
    case WriteFailure::Open:
        throw RuntimeError(
            platform::err::PathFileAccess,
            QStringLiteral("設定ファイルを作れませんでした（フォルダーに書き込めない可能性があります）。") +
                kept);
    case WriteFailure::Write:
        throw RuntimeError(
            61, QStringLiteral("設定ファイルを最後まで書き込めませんでした（ディスクの空きが足りない可能性が"
                               "あります）。") +
                    kept);
    case WriteFailure::Replace:
        throw RuntimeError(platform::err::PathFileAccess,
                           QStringLiteral("設定ファイルを置き換えられませんでした。") + kept);
    }
}

QString keepAside(const QString& path) {
    QByteArray bytes;
    try {
        bytes = platform::readRegularFile(path, MaxSettingsFileBytes);
    } catch (const RuntimeError&) {
        return {};
    }
    if (bytes.isEmpty()) return {};

    for (int n = 1; n <= 99; ++n) {
        const QString candidate = asideCandidate(path, n);
        const QFileInfo existing(candidate);
        // A name taken by anything, a link that leads nowhere included, is not written through.
        if (existing.exists() || existing.isSymLink()) {
            if (existing.isFile() && existing.size() == bytes.size() &&
                platform::readOutsideFile(candidate, MaxSettingsFileBytes).bytes == bytes)
                return candidate;
            continue;
        }
        return writeWhole(candidate, bytes) == WriteFailure::None ? candidate : QString();
    }
    return {};
}

QString errorMessageText(const platform::RuntimeError& error) {
    return QStringLiteral("エラー Code:") + QString::number(error.number()) + QStringLiteral("\r\n内容:") +
           error.description();
}

} // namespace model
