#pragma once
#include <QByteArray>
#include <QString>

namespace platform {

// Code page 932 (the Shift_JIS family as Windows writes it) through glibc's iconv.
// The encoding name is "CP932": plain SHIFT_JIS lacks ①, ㈱, ～ and 髙.
class Cp932 {
  public:
    // Characters code page 932 cannot hold become '?'. U+0080 and
    // U+F8F0..U+F8F3 give back the single bytes they decode from.
    static QByteArray encode(const QString& text);
    // As the platform's code page decodes, losing no byte: 0x80 is U+0080,
    // 0xA0 U+F8F0, 0xFD..0xFF U+F8F1..U+F8F3; a lead byte without a valid
    // trail byte (or at the end) is U+FFFD and the byte after it is read on
    // its own; a well-formed but unassigned pair is one U+FFFD.
    static QString decode(const QByteArray& bytes);
    // Whether b starts a double-byte character.
    static bool isLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
};

} // namespace platform
