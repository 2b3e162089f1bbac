#pragma once
// Fare rows for fixtures, written by the same code that reads them.
#include "model/Hy3Format.h"

#include <initializer_list>
#include <vector>

namespace testing_support {

// Rows whose fare for ticket c at stop r is 100 + 10 * (r + c), names "停留所r".
inline std::vector<model::FareRow> makeRoute(int stops) {
    std::vector<model::FareRow> rows(static_cast<size_t>(stops));
    for (int r = 1; r <= stops; ++r) {
        model::FareRow& row = rows[static_cast<size_t>(r - 1)];
        row.Name = QStringLiteral("停留所%1").arg(r);
        row.TicketNumber = static_cast<int16_t>(r);
        for (int c = 1; c <= 150; ++c)
            row.Data[static_cast<size_t>(c - 1)] = static_cast<int16_t>(100 + 10 * (r + c));
    }
    return rows;
}

// Rows that hold only the names given ("" for a stop without one): no ticket
// numbers, no fares.
inline std::vector<model::FareRow> namedRoute(std::initializer_list<const char*> names) {
    std::vector<model::FareRow> rows;
    for (const char* n : names) {
        model::FareRow r;
        r.Name = QString::fromUtf8(n);
        rows.push_back(r);
    }
    return rows;
}

} // namespace testing_support
