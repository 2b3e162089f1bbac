#include "model/AnnouncementFile.h"

#include "platform/core/Cp932.h"

#include <optional>

namespace model {

namespace {

// The lines of the file one at a time, without the line end (LF or CR LF).
class Lines {
  public:
    explicit Lines(const QByteArray& bytes) : bytes_(bytes) {}
    bool next(QByteArray& line) {
        if (start_ >= bytes_.size()) return false;
        qsizetype end = bytes_.indexOf('\n', start_);
        if (end < 0) end = bytes_.size();
        line = bytes_.mid(start_, end - start_);
        if (line.endsWith('\r')) line.chop(1);
        start_ = end + 1;
        return true;
    }

  private:
    const QByteArray& bytes_;
    qsizetype start_ = 0;
};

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
    // The list is as long as the file has lines, whatever becomes of them; the
    // lines are counted first and read one at a time, so no copy of them all
    // is ever held.
    qsizetype count = fileBytes.count('\n');
    if (!fileBytes.isEmpty() && !fileBytes.endsWith('\n')) ++count;
    p.records.resize(static_cast<size_t>(count));
    Lines lines(fileBytes);
    QByteArray line;
    for (size_t k = 0; lines.next(line); ++k) {
        const std::vector<QByteArray> fields = splitFields(line);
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
