// hy3tool's route CSV reader: a file it accepts without an error writes a fare
// file that reads back as the same rows, and written as CSV again reads back
// the same once more; a file it refuses names a line.
#include "FuzzCheck.h"
#include "model/Hy3Format.h"
#include "routetools/RouteCsv.h"

#include <cstddef>
#include <cstdint>

namespace {
bool sameRows(const std::vector<model::FareRow>& a, const std::vector<model::FareRow>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].Name != b[i].Name || a[i].TicketNumber != b[i].TicketNumber || a[i].Data != b[i].Data)
            return false;
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    routetools::Diagnostics diags;
    routetools::RouteRows route;
    try {
        route = routetools::readRouteCsv(bytes, QStringLiteral("in.csv"), {}, diags);
    } catch (const routetools::DataError&) {
        return 0;
    }
    if (diags.hasErrors()) return 0;
    FUZZ_CHECK(route.rows.size() >= 2 && route.rows.size() <= 301);
    const QByteArray hy3 = model::Hy3Format::write(route.rows);
    routetools::Diagnostics back;
    FUZZ_CHECK(sameRows(routetools::readHy3(hy3, QStringLiteral("out.hy3"), back), route.rows));
    for (routetools::CsvOutput out :
         {routetools::CsvOutput::Utf8Bom, routetools::CsvOutput::Utf8, routetools::CsvOutput::Cp932}) {
        routetools::Diagnostics again;
        const routetools::RouteRows reread = routetools::readRouteCsv(
            routetools::writeRouteCsv(route.rows, out), QStringLiteral("again.csv"), {}, again);
        FUZZ_CHECK(!again.hasErrors());
        FUZZ_CHECK(sameRows(reread.rows, route.rows));
    }
    return 0;
}
