#pragma once
// Rules about a stop name's characters that both the route editor's checks and
// the route-data tool apply: whether code page 932 can hold it, and whether it
// mixes half-width and full-width characters (the unit's own data is
// full-width throughout).
#include <QString>
#include <optional>

namespace model {

// The first character of 'text' that code page 932 cannot hold, if any.
struct Unencodable {
    char32_t codePoint;
    qsizetype index; // in UTF-16 units
};
std::optional<Unencodable> firstUnencodable(const QString& text);

// "「𠮷」 (U+20BB7)" for messages; a control character or a space by its code alone.
QString describeCharacter(char32_t codePoint);

// A character code page 932 holds as another one (〜 U+301C reads back from
// the file as ～ U+FF5E): the first one in the name, and the whole name as the
// file gives it back. Nothing for a name that reads back as it is.
struct Substitution {
    QChar from, to;
    QString readBack;
};
std::optional<Substitution> firstSubstitution(const QString& name);

// Half-width characters are the ones code page 932 stores in one byte: ASCII
// and half-width katakana.
bool isHalfWidth(QChar c);
bool mixesWidths(const QString& name);

} // namespace model
