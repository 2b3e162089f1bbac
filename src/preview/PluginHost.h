#pragma once
// The resource library's ticket-plugin host: what a plugin tells about itself,
// its remarks and company names, and the drawn ticket. A file that is not a
// usable plugin changes nothing: no record is filled, no control touched,
// nothing drawn.
#include "model/TicketPlugin.h"

#include <QString>
#include <cstdint>
#include <memory>

class QPainter;
namespace platform {
class NoteBox;
}
class QComboBox;

namespace preview {

using PluginInfoRecord = model::PluginInfo;

// Nonzero when path is a usable plugin; only then is info filled.
int32_t ZK4_GetPlgInfo(const QString& path, PluginInfoRecord& info);
// The box takes the plugin's remarks.
void ZK4_SetPlgComment(const QString& path, platform::NoteBox* box);
// The list takes the plugin's company names, in the plugin's order.
void ZK4_SetCorpAddList(const QString& path, QComboBox* list);
// Draws the ticket for the stop at the painter's origin; nonzero when drawn.
// name is in/out as the library's callers expect; these plugins hand it back
// unchanged.
int32_t ZK4_DrawSeiriken(const QString& path, QPainter* dc, QString& name, const QString& date,
                         const QString& time, int32_t route, int16_t ticketNumber, int16_t row,
                         int16_t company);

// The plugin or the reason it is refused, read from the file now.
model::TicketPluginResult loadTicketPlugin(const QString& path);
// The same, kept while the file's path, modification time and size stay the
// same, so a stop display does not read the file at every step. Called on the
// user-interface thread only.
std::shared_ptr<const model::TicketPluginResult> cachedTicketPlugin(const QString& path);
// Why the file is not a usable plugin; empty when it is one.
QString pluginRefusal(const QString& path);
void clearPluginCache();

} // namespace preview
