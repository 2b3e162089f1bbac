// The trip file's reader: a file is either refused at a line it has, or read
// into actions in time order, each of which writes back to a line that reads
// as the same action at the same time.
#include "FuzzCheck.h"
#include "model/TripFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype lines = bytes.count('\n') + 1;
    model::Trip trip;
    try {
        trip = model::parseTrip(bytes);
    } catch (const model::TripRefused& e) {
        FUZZ_CHECK(e.line() >= 0 && e.line() <= lines);
        FUZZ_CHECK(!e.reason().isEmpty());
        return 0;
    }
    FUZZ_CHECK(!trip.entries.empty());
    int64_t previous = 0;
    int previousLine = 0;
    for (const model::TripEntry& e : trip.entries) {
        FUZZ_CHECK(e.atMs >= previous && e.atMs <= model::MaxTripTimeMs);
        FUZZ_CHECK(e.line > previousLine && e.line <= lines);
        const model::Trip again = model::parseTrip(model::tripLine(e).toUtf8());
        FUZZ_CHECK(again.entries.size() == 1);
        FUZZ_CHECK(again.entries[0].atMs == e.atMs && again.entries[0].action == e.action);
        previous = e.atMs;
        previousLine = e.line;
    }
    return 0;
}
