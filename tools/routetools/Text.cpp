/*
 * Turns raw bytes into text and gets stop names ready for the fare file. A caller holding a whole
 * file can pass it to detectEncoding and hand the result to decodeText, which refuses malformed
 * input instead of returning text with replacement characters. Decoded names then go through
 * checkStopName, which reports to the caller's Diagnostics and measures the encoded bytes;
 * toFullWidth is a separate conversion it does not apply. The functions keep no state between
 * calls.
 */
#include "Text.h"

#include "Messages.h"

#include "model/Hy3Format.h"
#include "platform/core/Cp932.h"

#include <QStringView>

namespace routetools {

// An empty or unknown name gives nullopt, which keeps it distinct from an explicit "auto".
std::optional<Encoding> encodingFromName(const QString& name) {
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("auto")) return Encoding::Auto;
    if (n == QLatin1String("utf-8") || n == QLatin1String("utf8")) return Encoding::Utf8;
    if (n == QLatin1String("cp932") || n == QLatin1String("shift_jis") || n == QLatin1String("sjis") ||
        n == QLatin1String("windows-31j"))
        return Encoding::Cp932;
    return std::nullopt;
}

QString encodingName(Encoding e) {
    switch (e) {
    case Encoding::Utf8:
        return QStringLiteral("UTF-8");
    case Encoding::Cp932:
        return msg(QStringLiteral("enc.cp932"));
    case Encoding::Auto:
        break;
    }
    return QStringLiteral("auto");
}

bool isValidUtf8(const char* data, qsizetype size, qsizetype* badAt) {
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    qsizetype i = 0;
    while (i < size) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int n = 0;
        char32_t cp = 0, min = 0;
        // C0 and C1 could only start overlong forms, and 80 to BF are continuation bytes, so both
        // fall through to the failure branch.
        if (c >= 0xC2 && c <= 0xDF) {
            n = 1, cp = c & 0x1F, min = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 2, cp = c & 0x0F, min = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3, cp = c & 0x07, min = 0x10000;
        } else {
            if (badAt) *badAt = i;
            return false;
        }
        for (int k = 1; k <= n; ++k) {
            // The bounds test must come first, as a sequence may be cut off by the end of the
            // data. The offset reported is that of the lead byte, not of the failing continuation
            // byte.
            if (i + k >= size || (p[i + k] & 0xC0) != 0x80) {
                if (badAt) *badAt = i;
                return false;
            }
            // Each continuation byte adds six bits: E3 81 82 gives 3, then C1, then U+3042.
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // The lead byte alone cannot rule these out: E0 80 80 yields 0, below min 0x800; ED A0 80
        // yields the surrogate D800; F4 90 80 80 yields 110000.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            if (badAt) *badAt = i;
            return false;
        }
        i += n + 1;
    }
    return true;
}

Encoding detectEncoding(const QByteArray& bytes) {
    if (hasUtf8Bom(bytes)) return Encoding::Utf8;
    // Plain ASCII and empty input count as UTF-8.
    return isValidUtf8(bytes.constData(), bytes.size()) ? Encoding::Utf8 : Encoding::Cp932;
}

std::optional<QString> decodeText(const QByteArray& bytes, Encoding encoding, qsizetype* badAt) {
    if (encoding == Encoding::Cp932) {
        QString text = platform::Cp932::decode(bytes);
        // Code page 932 has no U+FFFD of its own: one in the result marks bytes
        // that do not decode. Find the first of them for the message.
        if (!text.contains(QChar(0xFFFD))) return text;
        if (badAt) {
            qsizetype i = 0;
            *badAt = 0;
            while (i < bytes.size()) {
                // Stepping by whole characters keeps a trail byte from being tested as a character
                // of its own. A lead byte at the very end is tested alone.
                const qsizetype len =
                    platform::Cp932::isLeadByte(static_cast<unsigned char>(bytes[i])) && i + 1 < bytes.size()
                        ? 2
                        : 1;
                if (platform::Cp932::decode(bytes.mid(i, len)).contains(QChar(0xFFFD))) {
                    *badAt = i;
                    break;
                }
                i += len;
            }
        }
        return std::nullopt;
    }
    // Auto takes this path too; nothing is detected here.
    if (!isValidUtf8(bytes.constData(), bytes.size(), badAt)) return std::nullopt;
    return QString::fromUtf8(bytes);
}

qsizetype checkStopName(const QString& name, const QString& file, int line, int column, Diagnostics& diags) {
    if (const auto bad = firstUnencodable(name)) {
        diags.error(file, line, column,
                    msg(QStringLiteral("name.unencodable")).arg(name, describeCharacter(bad->codePoint)));
        return 0;
    }
    // Encoding comes after the check above, so the size is that of a fully encodable name. The
    // limit counts bytes, not characters: 市役所前 takes 8.
    const QByteArray bytes = platform::Cp932::encode(name);
    if (bytes.size() > model::Hy3Format::MaxNameBytes) {
        diags.error(
            file, line, column,
            msg(QStringLiteral("name.tooLong")).arg(bytes.size()).arg(model::Hy3Format::MaxNameBytes));
        return bytes.size();
    }
    if (name.contains(u'\n') || name.contains(u'\r')) {
        // Dropping CR and turning LF into a space keeps the message on one line, with CR LF
        // becoming a single space.
        diags.error(file, line, column,
                    msg(QStringLiteral("name.lineBreak"))
                        .arg(QString(name).replace(u'\r', QString()).replace(u'\n', u' ')));
        return 0;
    }
    if (mixesWidths(name))
        diags.warning(file, line, column, msg(QStringLiteral("name.mixedWidths")).arg(name));
    if (const auto sub = model::firstSubstitution(name))
        diags.note(file, line, column,
                   msg(QStringLiteral("name.substituted"))
                       .arg(describeCharacter(sub->from.unicode()), describeCharacter(sub->to.unicode()),
                            sub->readBack));
    return bytes.size();
}

QString toFullWidth(const QString& name) {
    QString out;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t u = name[i].unicode();
        // The offset used below would turn a space into U+FF00, not the ideographic space U+3000.
        if (u == 0x20) {
            out += QChar(0x3000);
        } else if (u > 0x20 && u <= 0x7E) {
            // For example, A is 0x41 and becomes U+FF21.
            out += QChar(static_cast<char16_t>(u + 0xFEE0));
        } else if (u >= 0xFF61 && u <= 0xFF9F) {
            // A run of half-width katakana at once, so ﾞ and ﾟ join the letter before them.
            qsizetype k = i;
            while (k < name.size() && name[k].unicode() >= 0xFF61 && name[k].unicode() <= 0xFF9F)
                ++k;
            // Only the run is normalized, because form KC would also alter other characters, such
            // as ① into 1.
            out += name.mid(i, k - i).normalized(QString::NormalizationForm_KC);
            // The loop's own ++i then moves to the first character after the run.
            i = k - 1;
        } else {
            out += name[i];
        }
    }
    return out;
}

} // namespace routetools
