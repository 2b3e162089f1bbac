// The announcement file's reader: one record a line, and a failure names a
// record that exists, with every record after it left empty.
#include "FuzzCheck.h"
#include "model/AnnouncementFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const model::AnnouncementParse p = model::parseAnnouncements(bytes);
    const qsizetype newlines = bytes.count('\n');
    const qsizetype lines = newlines + ((bytes.isEmpty() || bytes.endsWith('\n')) ? 0 : 1);
    FUZZ_CHECK(static_cast<qsizetype>(p.records.size()) == lines);
    FUZZ_CHECK(p.failedAt >= 0 && p.failedAt <= lines);
    if (p.failedAt > 0)
        for (size_t k = static_cast<size_t>(p.failedAt) - 1; k < p.records.size(); ++k)
            FUZZ_CHECK(p.records[k].Text.isEmpty() && p.records[k].StepFlag == 0 &&
                       p.records[k].SoundFlag == 0);
    return 0;
}
