/*
 * Turns the bytes of a readings file into pairs of text and katakana reading, and builds the paths
 * where such files lie. load reads the bytes and hands them to parse, which decodes them, lets the
 * CSV callbacks gather raw records in a Collector, and only then judges each record. Whatever is
 * refused on the way becomes a line in problems_, and the remaining records are still kept.
 */
#include "model/ReadingsFile.h"

#include "platform/core/Cp932.h"
#include "platform/core/Files.h"

#include <QStringDecoder>
#include <csv.h>

namespace model {

namespace {

QString decodeText(const QByteArray& bytes) {
    QByteArray b = bytes;
    if (b.startsWith("\xEF\xBB\xBF")) b.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Storing the result as a QString is what runs the decoder, so it must happen before hasError
    // is asked. One invalid sequence, or a character cut off at the end, sends the whole file to
    // code page 932.
    QString text = utf8.decode(b);
    if (!utf8.hasError()) return text;
    return platform::Cp932::decode(b);
}

// The state the two CSV callbacks share through their void pointer. records and lines grow
// together, so one index serves both.
struct Collector {
    std::vector<QString> fields;
    std::vector<std::vector<QString>> records;
    std::vector<int> lines;
    QByteArray text;
    int line = 1;       // the line the parser has reached
    int recordLine = 1; // where the record being read started
};

void onField(void* data, size_t size, void* c) {
    auto* k = static_cast<Collector*>(c);
    // An empty list marks the start of a record; fields that follow, even on later lines, leave
    // the noted line alone.
    if (k->fields.empty()) k->recordLine = k->line;
    k->fields.push_back(QString::fromUtf8(static_cast<const char*>(data), static_cast<qsizetype>(size)));
}

void onRecord(int, void* c) {
    auto* k = static_cast<Collector*>(c);
    k->records.push_back(std::move(k->fields));
    k->lines.push_back(k->recordLine);
    // A moved-from vector has no guaranteed content, and onField relies on finding it empty.
    k->fields.clear();
}

} // namespace

bool isKanaReading(const QString& s) {
    if (s.isEmpty()) return false;
    for (QChar c : s) {
        const char16_t u = c.unicode();
        // Half-width katakana lies outside these ranges and is refused.
        const bool kana = (u >= 0x3041 && u <= 0x3096) || (u >= 0x30A1 && u <= 0x30FA) || u == 0x30FC ||
                          u == 0x309B || u == 0x309C || u == 0x30FB || u == u' ' || u == 0x3000;
        if (!kana) return false;
    }
    return true;
}

QString hiraganaToKatakana(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        // The two blocks run in parallel 0x60 apart: あ at 0x3042 becomes ア at 0x30A2.
        if (u >= 0x3041 && u <= 0x3096) c = QChar(static_cast<char16_t>(u + 0x60));
    }
    return out;
}

ReadingsFile ReadingsFile::parse(const QByteArray& bytes) {
    ReadingsFile f;
    // Decoded once and handed to the CSV reader as UTF-8, so code page 932's
    // second bytes can never be taken for commas or quotes.
    const QByteArray utf8 = decodeText(bytes).toUtf8();
    csv_parser p;
    if (csv_init(&p, CSV_APPEND_NULL) != 0) {
        f.problems_ << QStringLiteral("CSV を読めません。");
        return f;
    }
    Collector k;
    // Fed line by line, so each record knows the line it starts on.
    qsizetype pos = 0;
    while (pos < utf8.size()) {
        qsizetype end = utf8.indexOf('\n', pos);
        // The piece keeps its line feed, and a last line without one runs to the end of the data.
        // The parser carries its state from piece to piece, so a quoted field may span lines.
        end = end < 0 ? utf8.size() : end + 1;
        csv_parse(&p, utf8.constData() + pos, static_cast<size_t>(end - pos), onField, onRecord, &k);
        ++k.line;
        pos = end;
    }
    // Delivers the last record when the data does not end with a line break.
    csv_fini(&p, onField, onRecord, &k);
    csv_free(&p);

    for (std::size_t r = 0; r < k.records.size(); ++r) {
        const std::vector<QString>& rec = k.records[r];
        const int line = k.lines[r];
        const QString text = rec.empty() ? QString() : rec[0].trimmed();
        if (text.startsWith(QLatin1Char('#'))) continue;
        bool blank = true;
        for (const QString& field : rec)
            blank = blank && field.trimmed().isEmpty();
        if (blank) continue;
        // A record with one field gets an empty reading, which isKanaReading refuses below.
        const QString reading = rec.size() > 1 ? rec[1].trimmed() : QString();
        if (text.isEmpty()) {
            f.problems_ << QStringLiteral("%1 行目: 表記がありません。").arg(line);
            continue;
        }
        if (!isKanaReading(reading)) {
            f.problems_ << QStringLiteral("%1 行目: 「%2」のよみがひらがなかカタカナではありません。")
                               .arg(line)
                               .arg(text);
            continue;
        }
        QString kana = hiraganaToKatakana(reading);
        // Spaces are allowed in the file but not kept, so "あ い" is stored as "アイ".
        kana.remove(QLatin1Char(' '));
        kana.remove(QChar(0x3000));
        f.entries_.push_back({text, kana});
    }
    return f;
}

ReadingsFile ReadingsFile::load(const QString& path) {
    if (path.isEmpty()) return {};
    // The program's one reader: a pipe or a device is never waited on, and
    // nothing larger than a readings file can be is read.
    const platform::OutsideFile file = platform::readOutsideFile(path, MaxBytes);
    if (file.ok()) return parse(file.bytes);
    ReadingsFile f;
    // Readings are optional, so a missing file or folder is passed over in silence; other refusals
    // are noted.
    if (file.refusal != platform::ReadRefusal::Missing && file.refusal != platform::ReadRefusal::NoFolder)
        f.problems_ << QStringLiteral("%1: %2").arg(path, platform::refusalText(file, MaxBytes));
    return f;
}

namespace {
QString inFolder(const QString& folder, const QString& name) {
    if (folder.isEmpty()) return {};
    QString f = folder;
    while (f.endsWith(QLatin1Char('\\')) || f.endsWith(QLatin1Char('/')))
        f.chop(1);
    return f + QLatin1Char('/') + name;
}
} // namespace

QString ReadingsFile::routeFile(const QString& fareFolder, const QString& routeKey) {
    // Without a key the name would become plain yomi.csv, the same as the user's file.
    if (routeKey.isEmpty()) return {};
    return inFolder(fareFolder, routeKey + QStringLiteral("yomi.csv"));
}

QString ReadingsFile::userFile(const QString& announceFolder) {
    return inFolder(announceFolder, QStringLiteral("yomi.csv"));
}

} // namespace model
