// The settings file's reader: never reads past the data, fails only with 62,
// and what it reads, written and read again, is the same settings.
#include "FuzzCheck.h"
#include "model/SettingsFile.h"
#include "platform/core/RuntimeError.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An exact-size heap copy: the decoder gets no slack to read into.
    std::unique_ptr<char[]> copy(new char[size ? size : 1]);
    std::copy(data, data + size, copy.get());
    try {
        qsizetype consumed = 0;
        const model::SettingsRecords r =
            model::decode(QByteArrayView(copy.get(), static_cast<qsizetype>(size)), &consumed);
        FUZZ_CHECK(consumed >= model::SettingsEmptyTextsBytes && consumed <= static_cast<qsizetype>(size));
        const QByteArray written = model::encode(r);
        const model::SettingsRecords again = model::decode(written);
        FUZZ_CHECK(model::encode(again) == written);
    } catch (const platform::RuntimeError& e) {
        FUZZ_CHECK(e.number() == 62);
    }
    return 0;
}
