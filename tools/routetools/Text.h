#pragma once
// Text as route-data files bring it: UTF-8 with or without a byte-order mark,
// or code page 932 as a Japanese spreadsheet saves it; and the check that a
// stop name can be stored in the fare file's code page 932.
#include "Diagnostics.h"
#include "model/StopNameText.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace routetools {

enum class Encoding { Auto, Utf8, Cp932 };

// "utf-8" (also "utf8"), "cp932" (also "shift_jis", "sjis"), "auto"; case does not count.
std::optional<Encoding> encodingFromName(const QString& name);
QString encodingName(Encoding e);

// Whether bytes are well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
// On failure 'badAt' receives the offset of the first byte that is not.
bool isValidUtf8(const char* data, qsizetype size, qsizetype* badAt = nullptr);

inline bool hasUtf8Bom(const QByteArray& bytes) {
    return bytes.startsWith("\xEF\xBB\xBF");
}

// The encoding of a whole file: a byte-order mark or well-formed UTF-8 means
// UTF-8, anything else is taken as code page 932 (which is what a Japanese
// spreadsheet writes when it is not told otherwise).
Encoding detectEncoding(const QByteArray& bytes);

// Decodes one piece of text; nullopt when the bytes are not text in that
// encoding ('badAt' then gives the offending byte's offset).
std::optional<QString> decodeText(const QByteArray& bytes, Encoding encoding, qsizetype* badAt = nullptr);

// The first character code page 932 cannot hold, a character's description for
// messages, and the half-width rule are the model's (the route editor's checks
// apply the same rules).
using model::describeCharacter;
using model::firstUnencodable;
using model::Unencodable;

// Checks a stop name for the fare file: every character must be one code page
// 932 holds (an error naming the character), the name must fit the file's 16-bit
// length (an error), and a character code page 932 stores as another one (〜 read
// back as ～) gives a note. Returns the name's length in code page 932 bytes.
// A name that mixes half-width and full-width characters gives a warning: the
// unit's own data is full-width throughout.
qsizetype checkStopName(const QString& name, const QString& file, int line, int column, Diagnostics& diags);

using model::isHalfWidth;
using model::mixesWidths;

// The name with ASCII letters, digits and signs made full-width (A → Ａ, 4 → ４,
// "," → "，", a space → "　") and half-width katakana made full-width with their
// sound marks joined (ｶﾞ → ガ).
QString toFullWidth(const QString& name);

} // namespace routetools
