#include "platform/Cp932.h"

#include <cerrno>
#include <iconv.h>
#include <mutex>

namespace platform {

namespace {

// One conversion through iconv. On a sequence the target cannot hold, 'bad' is
// written and 'skip' tells how many input bytes to step over.
QByteArray convert(const char* to, const char* from, const QByteArray& in, const QByteArray& bad,
                   int (*skip)(const char*, size_t)) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return {};
    QByteArray out;
    out.reserve(in.size() * 2 + 8);
    char buf[256];
    char* src = const_cast<char*>(in.constData());
    size_t srcLeft = static_cast<size_t>(in.size());
    while (srcLeft > 0) {
        char* dst = buf;
        size_t dstLeft = sizeof buf;
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf, static_cast<qsizetype>(dst - buf));
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG) continue;
            // EILSEQ or EINVAL (incomplete sequence at the end): replace and go on.
            out.append(bad);
            size_t n = static_cast<size_t>(skip(src, srcLeft));
            src += n;
            srcLeft -= n;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return out;
}

int utf8Length(const char* p, size_t left) {
    auto c = static_cast<unsigned char>(*p);
    int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    return n > static_cast<int>(left) ? static_cast<int>(left) : n;
}

int cp932Length(const char* p, size_t left) {
    auto c = static_cast<unsigned char>(*p);
    return (Cp932::isLeadByte(c) && left >= 2) ? 2 : 1;
}

} // namespace

QByteArray Cp932::encode(const QString& text) {
    if (text.isEmpty()) return {};
    return convert("CP932", "UTF-8", text.toUtf8(), "?", utf8Length);
}

QString Cp932::decode(const QByteArray& bytes) {
    if (bytes.isEmpty()) return {};
    return QString::fromUtf8(convert("UTF-8", "CP932", bytes, "\xEF\xBF\xBD", cp932Length));
}

} // namespace platform
