// The ticket-plugin parser: a file is a whole plugin within the limits, or it
// is refused with a reason and nothing of it is kept.
#include "FuzzCheck.h"
#include "model/TicketPlugin.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const model::TicketPluginResult r = model::TicketPlugin::parse(bytes);
    if (!r.ok()) {
        FUZZ_CHECK(!r.error.message.isEmpty());
        return 0;
    }
    const model::TicketPlugin& p = *r.plugin;
    namespace lim = model::limits;
    FUZZ_CHECK(size <= static_cast<size_t>(lim::FileBytes));
    FUZZ_CHECK(p.companies.size() <= lim::Companies);
    FUZZ_CHECK(p.remarks.size() <= lim::RemarksChars);
    FUZZ_CHECK(p.layout.items.size() <=
               static_cast<size_t>(lim::TextItems + lim::BoxItems + lim::BarcodeItems));
    // What parses once parses the same way again.
    FUZZ_CHECK(model::TicketPlugin::parse(bytes).ok());
    return 0;
}
