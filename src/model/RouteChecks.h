#pragma once
// What the route editor checks as the user types, one finding per problem,
// each pointing at the cell to jump to.
#include "model/RouteDocument.h"

#include <QString>
#include <vector>

namespace model {

struct RouteFinding {
    enum Severity { Error, Warning, Note };
    Severity severity = Error;
    int row = -1;    // 0-based stop; -1 the route as a whole
    int column = -3; // -2 reading, -1 name, 0 ticket number, 1..150 data column; -3 the whole row
    QString message; // Japanese, names the stop: 「3行目「市役所前」: …」
};

struct RouteCheckSettings {
    // The stop-name display's `Speed` as the options set it (the line moves
    // Speed / 200 + Speed div 200 px per ms; docs/stop-name-display.md) and
    // its pause before a pass, for how long one pass of a scrolling name takes.
    int scrollSpeed = 5;
    int scrollStartWaitMs = 0;
    // Whether 「次は」 is shown before names from row 2 on.
    bool prefix = true;
};

// Every finding, in row order: errors that keep the fare file from being
// written or read (fewer than 2 or more than 301 stops, a ticket outside
// 0..30, a name code page 932 cannot hold or longer than the file can store),
// then warnings: a ticket number lower than the one before, a fare that falls
// along a ride (a later stop cheaper than an earlier one for the same ticket),
// a -1 fare for a ticket already issued, a name mixing half-width and
// full-width characters; and notes: a name that scrolls, with how long one pass takes.
std::vector<RouteFinding> checkRouteDocument(const RouteDocument& doc, const RouteCheckSettings& settings);

} // namespace model
