// The fare file as the reset reads it: whatever the bytes, the route is
// either refused with a numbered failure or loaded whole, and a loaded route
// written back reads as the same route.
#include "FuzzCheck.h"
#include "model/DataIo.h"
#include "model/Hy3Format.h"
#include "model/RouteLoad.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An exact-size copy: reading one byte past it is an ASan report.
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    model::DataIo table;
    const model::FareRow before = table.row(1);
    try {
        model::LoadedRoute route = model::readRecords(bytes);
        FUZZ_CHECK(route.count <= model::DataIo::MaxRows);
        FUZZ_CHECK(static_cast<int>(route.rows.size()) == std::max<int>(route.count, 0));
        const QByteArray again = model::Hy3Format::write(route.rows);
        const model::LoadedRoute reread = model::readRecords(again);
        FUZZ_CHECK(reread.rows.size() == route.rows.size());
        for (size_t i = 0; i < route.rows.size(); ++i) {
            // Names that code page 932 cannot hold come back as they were re-encoded.
            FUZZ_CHECK(reread.rows[i].TicketNumber == route.rows[i].TicketNumber);
            FUZZ_CHECK(reread.rows[i].Data == route.rows[i].Data);
            FUZZ_CHECK(model::Hy3Format::write({reread.rows[i]}) == model::Hy3Format::write({route.rows[i]}));
        }
        table.setRows(std::move(route));
    } catch (const platform::RuntimeError& e) {
        // A refused file leaves the table as it was.
        FUZZ_CHECK(e.number() == 9 || e.number() == 62 || e.number() == 6);
        FUZZ_CHECK(table.row(1).Name == before.Name && table.row(1).Data == before.Data);
    }
    return 0;
}
