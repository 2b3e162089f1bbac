#pragma once
// Filling a ticket's items with the values of one stop. The plugin's
// capabilities decide what the ticket carries: a value the ticket does not
// print (a date on a ticket without dates), or one it cannot print (a route
// beyond its range, a date it cannot read), leaves the item out whole, labels
// and all, rather than printing half a line.
#include "model/TicketPlugin.h"

#include <QDate>
#include <QTime>

namespace model {

// What the host is asked to draw.
struct TicketValues {
    QString stopName;
    QString date; // mm-dd-yyyy (the system's date) or yyyy/mm/dd (a fixed date)
    QString time; // hh:mm:ss or hh:mm
    int32_t route = 0;
    int16_t ticketNumber = 0;
    int16_t row = 0;
    int16_t company = -1; // position in the company list, -1 for none
};

// Both date forms; anything else, or a day that does not exist, gives nothing.
std::optional<QDate> parseTicketDate(const QString& text);
std::optional<QTime> parseTicketTime(const QString& text);

// The ticket's barcode number: serial scheme, the ticket number with as many
// digits as the highest stop; route scheme, the route with as many digits as
// the highest route, the direction flag and then the ticket number likewise.
// Nothing when the ticket or the route lies outside the plugin's ranges.
std::optional<QString> barcodeNumber(const TicketPlugin& plugin, const TicketValues& v);

// The item's text, or nothing when the item is left out.
std::optional<QString> fillContent(const TicketPlugin& plugin, const Content& content, const TicketValues& v);

// A barcode's data characters (without start and stop), or nothing when the
// ticket carries no barcode for these values.
std::optional<QString> barcodeData(const TicketPlugin& plugin, const TicketBarcode& code,
                                   const TicketValues& v);

// The longest data the barcode can ever carry: every number at its widest. A
// barcode that fits its box with this fits it with any value it is drawn for.
QString widestBarcodeData(const TicketPlugin& plugin, const TicketBarcode& code);

// Codabar's data characters (digits and - $ : / . +) and start/stop (A to D).
bool isCodabarData(QChar c);
bool isCodabarStartStop(QChar c);

} // namespace model
