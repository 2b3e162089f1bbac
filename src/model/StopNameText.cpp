/*
 * Tests stop names against code page 932 by encoding them, whole or one character at a time, and
 * looking at what comes back, and sorts characters into half-width and full-width by code range.
 */
#include "model/StopNameText.h"

#include "platform/core/Cp932.h"

namespace model {

std::optional<Unencodable> firstUnencodable(const QString& text) {
    // Whole names that encode and read back as they are (nearly all) are settled in one pass.
    if (!platform::Cp932::encode(text).contains('?')) return std::nullopt;
    qsizetype i = 0;
    while (i < text.size()) {
        // A high surrogate takes the next unit with it, so a character beyond 16 bits is encoded
        // whole.
        const qsizetype len = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QString ch = text.mid(i, len);
        // A real question mark encodes to '?' as well, so it is passed over here.
        if (ch != QLatin1String("?") && platform::Cp932::encode(ch) == "?") {
            const char32_t cp = len == 2 ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
            return Unencodable{cp, i};
        }
        i += len;
    }
    return std::nullopt;
}

QString describeCharacter(char32_t codePoint) {
    const QString ch = QString::fromUcs4(&codePoint, 1);
    // At least four digits, padded with zeros: 0x41 gives 「A」 (U+0041), while the space 0x3000
    // gives U+3000 alone.
    const QString code =
        QStringLiteral("U+") +
        QStringLiteral("%1").arg(static_cast<uint>(codePoint), 4, 16, QLatin1Char('0')).toUpper();
    if (codePoint < 0x20 || codePoint == 0x7F || QChar::isSpace(codePoint)) return code;
    return QStringLiteral("「%1」 (%2)").arg(ch, code);
}

std::optional<Substitution> firstSubstitution(const QString& name) {
    const QString back = platform::Cp932::decode(platform::Cp932::encode(name));
    if (back == name) return std::nullopt;
    qsizetype i = 0;
    while (i < name.size() && i < back.size() && name[i] == back[i])
        ++i;
    if (i >= name.size() || i >= back.size()) return std::nullopt;
    return Substitution{name[i], back[i], back};
}

bool isHalfWidth(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x20 && u <= 0x7E) || (u >= 0xFF61 && u <= 0xFF9F);
}

bool mixesWidths(const QString& name) {
    bool half = false, full = false;
    for (QChar c : name)
        (isHalfWidth(c) ? half : full) = true;
    return half && full;
}

} // namespace model
