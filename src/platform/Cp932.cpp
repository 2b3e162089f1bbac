#include "platform/Cp932.h"

#include <cerrno>
#include <iconv.h>

namespace platform {

namespace {

// One conversion through iconv. On a sequence the target cannot hold, 'bad' is
// written and 'skip' tells how many input bytes to step over.
// Opening a converter costs far more than converting a stop name, so each
// thread keeps one per direction.
class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (valid()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

  private:
    iconv_t cd_;
};

QByteArray convert(const Converter& conv, const QByteArray& in, const QByteArray& bad,
                   int (*skip)(const char*, size_t)) {
    if (!conv.valid()) return {};
    iconv_t cd = conv.get();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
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
    thread_local const Converter toCp932("CP932", "UTF-8");
    return convert(toCp932, text.toUtf8(), "?", utf8Length);
}

QString Cp932::decode(const QByteArray& bytes) {
    if (bytes.isEmpty()) return {};
    thread_local const Converter fromCp932("UTF-8", "CP932");
    return QString::fromUtf8(convert(fromCp932, bytes, "\xEF\xBF\xBD", cp932Length));
}

} // namespace platform
