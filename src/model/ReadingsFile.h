#pragma once
// A readings file: how the voice says the names a route or a user needs, as
// plain CSV records "表記,よみ". One comes with a route, beside its fare file
// (<route number>yomi.csv), and one belongs to the user, in the announcement
// folder (yomi.csv). Readings are given in hiragana or katakana and kept in
// katakana; a line that starts with '#' is a comment and an empty line is
// skipped. The bytes are UTF-8 when they are valid UTF-8 (a byte-order mark
// is allowed), otherwise code page 932.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace model {

struct ReadingEntry {
    QString text;    // as written in announcements
    QString reading; // katakana
    bool operator==(const ReadingEntry&) const = default;
};

class ReadingsFile {
  public:
    // Far beyond any route's names; a larger file is refused unread.
    static constexpr qint64 MaxBytes = 4 * 1024 * 1024;

    // Parses the file's bytes. Records that cannot be used (one field only,
    // an empty text, a reading that is not kana) are left out, each noted in
    // problems() with its line.
    static ReadingsFile parse(const QByteArray& bytes);
    // Reads the file through the program's file reader. A missing file is an
    // empty set of readings without a problem; a file that cannot be read (a
    // folder, a pipe, a device, too large) is empty with one problem.
    static ReadingsFile load(const QString& path);

    // <folder>/<route>yomi.csv and <folder>/yomi.csv; either separator at the
    // folder's end works the same.
    static QString routeFile(const QString& fareFolder, const QString& routeKey);
    static QString userFile(const QString& announceFolder);

    const std::vector<ReadingEntry>& entries() const { return entries_; }
    const QStringList& problems() const { return problems_; }
    bool isEmpty() const { return entries_.empty(); }

  private:
    std::vector<ReadingEntry> entries_;
    QStringList problems_;
};

// Whether a reading is one the file keeps: hiragana, katakana, the long-vowel
// mark, the sound marks, the middle dot and spaces, nothing else, not empty.
bool isKanaReading(const QString& reading);

// Hiragana to katakana; everything else stays as it is.
QString hiraganaToKatakana(const QString& text);

} // namespace model
