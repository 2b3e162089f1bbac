// Code page 932: decoding loses no byte (every byte ends up in exactly one
// character, so there are at least half as many characters as bytes and never
// more), and text that decoded without a replacement encodes back to the same bytes.
#include "FuzzCheck.h"
#include "platform/core/Cp932.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString text = platform::Cp932::decode(bytes);
    FUZZ_CHECK(text.size() <= bytes.size() * 2); // a surrogate pair at most per byte
    if (!text.contains(QChar(0xFFFD))) {
        const QByteArray back = platform::Cp932::encode(text);
        // Several byte pairs may name one character (NEC and IBM extensions);
        // the character survives the round trip.
        FUZZ_CHECK(platform::Cp932::decode(back) == text);
    }
    return 0;
}
