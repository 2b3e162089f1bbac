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

// Half-width characters are the ones code page 932 stores in one byte: ASCII
// and half-width katakana.
bool isHalfWidth(QChar c);
bool mixesWidths(const QString& name);

} // namespace model
