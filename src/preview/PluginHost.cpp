/*
 * Serves a ticket plugin's info record, remarks, company names and drawn ticket from one small
 * cache of parsed files. Each request fetches a shared result, checks that it holds a plugin, and
 * leaves its target alone if not. Refusals are cached like successes, so a bad file is not parsed
 * again until it changes. The cache has no lock, so its callers must share one thread.
 */
#include "preview/PluginHost.h"

#include "preview/TicketPainter.h"

#include "platform/Controls.h"

#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QPainter>
#include <deque>

namespace preview {

namespace {

struct CacheEntry {
    QString path;
    QDateTime modified;
    qint64 size = 0;
    std::shared_ptr<const model::TicketPluginResult> result;
};

// A few plugins at most are in use at once (the chosen one, one being tried).
constexpr size_t CacheSize = 8;
std::deque<CacheEntry>& cache() {
    static std::deque<CacheEntry> entries;
    return entries;
}

// The pointer leads into the shared result, so the caller must keep r alive while using it.
const model::TicketPlugin* usable(const std::shared_ptr<const model::TicketPluginResult>& r) {
    return r && r->plugin ? &*r->plugin : nullptr;
}

} // namespace

// A plugin that parses but has a barcode too wide for its box becomes an ordinary refusal: the
// plugin is dropped and the error set, so callers need only one test.
model::TicketPluginResult loadTicketPlugin(const QString& path) {
    model::TicketPluginResult r = model::TicketPlugin::load(path);
    if (r.plugin) {
        if (auto misfit = barcodeThatDoesNotFit(*r.plugin)) {
            r.plugin.reset();
            r.error = *misfit;
        }
    }
    return r;
}

std::shared_ptr<const model::TicketPluginResult> cachedTicketPlugin(const QString& path) {
    if (path.isEmpty()) return std::make_shared<const model::TicketPluginResult>(loadTicketPlugin(path));
    const QFileInfo fi(path);
    // The absolute path lets a relative and a full spelling of the same file share one entry.
    const QString key = fi.absoluteFilePath();
    if (!fi.isFile()) {
        // Nothing to keep: the next call looks again, in case the file appears.
        std::erase_if(cache(), [&](const CacheEntry& e) { return e.path == key; });
        return std::make_shared<const model::TicketPluginResult>(loadTicketPlugin(path));
    }
    // Time and size are taken before the load. If the file is rewritten meanwhile, the entry
    // carries the old stamp and the next call reads it again.
    const QDateTime modified = fi.lastModified();
    const qint64 size = fi.size();
    auto& entries = cache();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->path != key) continue;
        // A hit does not move the entry to the front, so the entry dropped when the cache is full
        // is the one loaded longest ago, not the one least used.
        if (it->modified == modified && it->size == size) return it->result;
        // Erasing invalidates the iterator, so the loop has to end here; a path has one entry at
        // most.
        entries.erase(it);
        break;
    }
    auto result = std::make_shared<const model::TicketPluginResult>(loadTicketPlugin(path));
    entries.push_front({key, modified, size, result});
    if (entries.size() > CacheSize) entries.pop_back();
    return result;
}

QString pluginRefusal(const QString& path) {
    const auto r = cachedTicketPlugin(path);
    return r->ok() ? QString() : r->error.text();
}

// Results already handed out stay valid, since their holders share ownership.
void clearPluginCache() {
    cache().clear();
}

int32_t ZK4_GetPlgInfo(const QString& path, PluginInfoRecord& info) {
    const auto r = cachedTicketPlugin(path);
    const model::TicketPlugin* p = usable(r);
    if (!p) return 0;
    info = p->info;
    return 1;
}

void ZK4_SetPlgComment(const QString& path, platform::NoteBox* box) {
    const auto r = cachedTicketPlugin(path);
    const model::TicketPlugin* p = usable(r);
    if (!p || !box) return;
    box->setPlainText(p->remarks);
}

void ZK4_SetCorpAddList(const QString& path, QComboBox* list) {
    const auto r = cachedTicketPlugin(path);
    const model::TicketPlugin* p = usable(r);
    if (!p || !list) return;
    list->clear();
    list->addItems(p->companies);
}

int32_t ZK4_DrawSeiriken(const QString& path, QPainter* dc, QString& name, const QString& date,
                         const QString& time, int32_t route, int16_t ticketNumber, int16_t row,
                         int16_t company) {
    // The painter is checked first, so a call that cannot draw does not touch the file or the
    // cache.
    if (!dc || !dc->isActive()) return 0;
    const auto r = cachedTicketPlugin(path);
    const model::TicketPlugin* p = usable(r);
    if (!p) return 0;
    model::TicketValues v;
    v.stopName = name;
    v.date = date;
    v.time = time;
    v.route = route;
    v.ticketNumber = ticketNumber;
    v.row = row;
    v.company = company;
    drawTicket(*dc, *p, v);
    return 1;
}

} // namespace preview
