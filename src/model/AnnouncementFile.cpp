#include "model/AnnouncementFile.h"

#include "platform/Cp932.h"

#include <optional>

namespace model {

namespace {

std::vector<QByteArray> splitLines(const QByteArray& bytes) {
    std::vector<QByteArray> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0) end = bytes.size();
        QByteArray line = bytes.mid(start, end - start);
        if (line.endsWith('\r')) line.chop(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// The fields of one line: a field in double quotes may hold commas, and a
// doubled quote inside it is one quote; blanks around an unquoted field do
// not count. The bytes stay code page 932: a comma byte never occurs inside
// a double-byte character, so the split is safe before decoding.
std::vector<QByteArray> splitFields(const QByteArray& line) {
    std::vector<QByteArray> fields;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (true) {
        while (i < n && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        QByteArray field;
        if (i < n && line[i] == '"') {
            ++i;
            while (i < n) {
                if (line[i] == '"') {
                    if (i + 1 < n && line[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                // Keep both bytes of a double-byte character together.
                if (platform::Cp932::isLeadByte(static_cast<unsigned char>(line[i])) && i + 1 < n)
                    field += line[i++];
                field += line[i++];
            }
            while (i < n && line[i] != ',')
                ++i; // anything after the closing quote
        } else {
            const qsizetype start = i;
            while (i < n && line[i] != ',') {
                if (platform::Cp932::isLeadByte(static_cast<unsigned char>(line[i])) && i + 1 < n) ++i;
                ++i;
            }
            field = line.mid(start, i - start).trimmed();
        }
        fields.push_back(field);
        if (i >= n) break;
        ++i; // the comma
    }
    return fields;
}

std::optional<int16_t> flag(const QByteArray& field) {
    bool ok = false;
    const int v = field.trimmed().toInt(&ok);
    if (!ok || v < -32768 || v > 32767) return std::nullopt;
    return static_cast<int16_t>(v);
}

} // namespace

AnnouncementParse parseAnnouncements(const QByteArray& fileBytes) {
    AnnouncementParse p;
    const std::vector<QByteArray> lines = splitLines(fileBytes);
    p.records.resize(lines.size());
    for (size_t k = 0; k < lines.size(); ++k) {
        const std::vector<QByteArray> fields = splitFields(lines[k]);
        std::optional<int16_t> step, sound;
        if (fields.size() >= 3) {
            step = flag(fields[1]);
            sound = flag(fields[2]);
        }
        if (!step || !sound) {
            p.failedAt = static_cast<int>(k) + 1;
            return p;
        }
        AnnouncementRecord& r = p.records[k];
        r.Text = platform::Cp932::decode(fields[0]);
        r.StepFlag = *step;
        r.SoundFlag = *sound;
    }
    return p;
}

} // namespace model
