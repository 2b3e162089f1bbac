#pragma once
// Draws a ticket from its plugin for the values of one stop.
#include "model/TicketPluginFill.h"

#include <QImage>
#include <optional>

class QPainter;

namespace preview {

// Draws the ticket with its top-left corner at the painter's origin, in the
// plugin's pixels; nothing outside PreviewWidth x PreviewHeight is touched.
void drawTicket(QPainter& painter, const model::TicketPlugin& plugin, const model::TicketValues& values);

// The ticket alone, PreviewWidth x PreviewHeight.
QImage renderTicket(const model::TicketPlugin& plugin, const model::TicketValues& values);

// How far a line of text is narrowed at most to fit its box: narrower, its
// characters stop being readable (a wrapped item breaks to a second line, any
// other is cut with 「…」).
inline constexpr double MinSqueeze = 0.6;

// The empty paper a barcode needs on each side, in narrow bars.
inline constexpr int QuietZoneNarrowBars = 10;

// A barcode box too narrow for its widest data, or for that and its empty
// paper on both sides, could not be printed readably for some stop; such a
// plugin is refused when it is loaded. Nothing when all fit.
std::optional<model::TicketPluginError> barcodeThatDoesNotFit(const model::TicketPlugin& plugin);

} // namespace preview
