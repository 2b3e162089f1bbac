#pragma once
// What the route editor asks of the rest of the program: showing a stop on the
// panel, riding from a stop, the GTFS-JP import dialog and the announcement
// maker. The editor window calls these; their bodies live beside the pieces
// they drive (RouteStudioHooks.cpp).
#include "model/RouteDocument.h"

#include <QString>
#include <optional>

class QWidget;

namespace windows {
class Program;

namespace studio {

// Shows row 'row' (0-based) of the document on the panel as a reset from
// section 1 and stepping to that row would: cells, labels, the name with its
// prefix and scroll. Writes no file; the panel's own route comes back at the
// next reset.
void previewStop(Program& program, const model::RouteDocument& doc, int row);

// 「この停留所から乗る」: resets the console for real on the saved file at
// 'hy3Path' from section 1 and steps to 'row'. Returns false, with a message
// shown, when the file is not where the fare folder and route number find it.
bool rideFromStop(Program& program, QWidget* parent, const QString& hy3Path, int row);

struct ImportedDocument {
    model::RouteDocument doc;
    // For the save dialog: the route's number ("56"), or, after an import with
    // a ride, the full path without ".hy3" of the file the ride's reset reads
    // ("<fare folder>/56"), which the first save offers and names.
    QString suggestedName;
};
// The GTFS-JP import dialog: picks a feed, lists its routes, directions and
// trips, with the import's options; may also write a ride trip file. Nothing
// when cancelled or refused (the dialog has said why).
std::optional<ImportedDocument> importGtfs(Program& program, QWidget* parent);

// 「放送を作る」: the announcement maker for the route saved at 'hy3Path'.
void makeAnnouncements(Program& program, QWidget* parent, const model::RouteDocument& doc,
                       const QString& hy3Path);

} // namespace studio
} // namespace windows
