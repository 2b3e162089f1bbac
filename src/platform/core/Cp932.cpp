#include "platform/core/Cp932.h"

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

namespace {

// Single bytes that the platform's code page maps to code points of their own
// where iconv knows none: 0x80 to U+0080, 0xA0 and 0xFD..0xFF to the private
// use points U+F8F0..U+F8F3. Both directions use this table, so such a byte
// read from a file is written back as it was.
struct SpecialByte {
    unsigned char byte;
    char16_t unicode;
};
constexpr SpecialByte specialBytes[] = {
    {0x80, 0x0080}, {0xA0, 0xF8F0}, {0xFD, 0xF8F1}, {0xFE, 0xF8F2}, {0xFF, 0xF8F3}};

const SpecialByte* specialForByte(unsigned char b) {
    for (const SpecialByte& s : specialBytes)
        if (s.byte == b) return &s;
    return nullptr;
}

const SpecialByte* specialForUnicode(char16_t u) {
    for (const SpecialByte& s : specialBytes)
        if (s.unicode == u) return &s;
    return nullptr;
}

bool isTrailByte(unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

constexpr char16_t Replacement = 0xFFFD;

} // namespace

QByteArray Cp932::encode(const QString& text) {
    if (text.isEmpty()) return {};
    thread_local const Converter toCp932("CP932", "UTF-8");
    QByteArray out;
    qsizetype runStart = 0;
    auto flush = [&](qsizetype end) {
        if (end > runStart)
            out += convert(toCp932, text.mid(runStart, end - runStart).toUtf8(), "?", utf8Length);
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (const SpecialByte* s = specialForUnicode(text.at(i).unicode())) {
            flush(i);
            out += static_cast<char>(s->byte);
            runStart = i + 1;
        }
    }
    flush(text.size());
    return out;
}

QString Cp932::decode(const QByteArray& bytes) {
    if (bytes.isEmpty()) return {};
    thread_local const Converter fromCp932("UTF-8", "CP932");
    // Runs of ordinary characters go through iconv whole; every byte iconv
    // would take wrongly is decided here, so no byte is lost: a lead byte
    // whose next byte cannot follow it is one replacement character and the
    // next byte is read on its own (81 20 is a replacement and a space).
    QString out;
    out.reserve(bytes.size());
    QByteArray run;
    auto flush = [&] {
        if (run.isEmpty()) return;
        // A well-formed pair that the code page leaves unassigned becomes one
        // replacement character for both bytes.
        out += QString::fromUtf8(convert(fromCp932, run, "\xEF\xBF\xBD", cp932Length));
        run.clear();
    };
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(bytes.at(i));
        if (isLeadByte(b)) {
            if (i + 1 < n && isTrailByte(static_cast<unsigned char>(bytes.at(i + 1)))) {
                run += bytes.at(i);
                run += bytes.at(i + 1);
                ++i;
            } else {
                flush();
                out += QChar(Replacement);
            }
        } else if (const SpecialByte* s = specialForByte(b)) {
            flush();
            out += QChar(s->unicode);
        } else {
            run += bytes.at(i);
        }
    }
    flush();
    return out;
}

} // namespace platform
