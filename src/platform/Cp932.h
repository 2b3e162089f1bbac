#pragma once
#include <QByteArray>
#include <QString>

namespace platform {

// Code page 932 (the Shift_JIS family as Windows writes it) through glibc's iconv.
// The encoding name is "CP932": plain SHIFT_JIS lacks ①, ㈱, ～ and 髙.
class Cp932 {
  public:
    // Characters code page 932 cannot hold become '?'.
    static QByteArray encode(const QString& text);
    // Bytes that do not decode become U+FFFD; a lone lead byte at the end too.
    static QString decode(const QByteArray& bytes);
    // Whether b starts a double-byte character.
    static bool isLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
};

} // namespace platform
