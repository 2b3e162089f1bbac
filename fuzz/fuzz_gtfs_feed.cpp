// hy3tool's GTFS-JP import over a feed held in memory: the input is the
// feed's files one after another, each introduced by a line "==NAME". An
// import either reports why it cannot make the route or gives rows the fare
// file can hold, with ticket numbers the panel can show.
#include "FuzzCheck.h"
#include "model/Hy3Format.h"
#include "platform/core/RuntimeError.h"
#include "routetools/Gtfs.h"

#include <QMap>
#include <cstddef>
#include <cstdint>

namespace {

class MemoryFeed : public routetools::gtfs::Feed {
  public:
    explicit MemoryFeed(const QByteArray& bytes) {
        QString name;
        for (const QByteArray& part : bytes.split('\n')) {
            if (part.startsWith("==")) {
                name = QString::fromLatin1(part.mid(2)).trimmed();
                files_[name];
                continue;
            }
            if (!name.isEmpty()) files_[name] += part + '\n';
        }
    }
    bool has(const QString& name) const override { return files_.contains(name); }
    QByteArray read(const QString& name) const override {
        if (!files_.contains(name)) throw routetools::DataError(name, 0, 0, QStringLiteral("missing"));
        return files_.value(name);
    }
    QString where(const QString& name) const override { return QStringLiteral("feed/") + name; }
    QString subfolder() const override { return {}; } // the files lie at the top

  private:
    QMap<QString, QByteArray> files_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const MemoryFeed feed(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    routetools::Diagnostics diags;
    try {
        const auto routes = routetools::gtfs::listRoutes(feed, routetools::Encoding::Auto, diags);
        for (const auto& listed : routes) {
            routetools::gtfs::ImportOptions options;
            options.route = listed.id;
            options.allowMissing = true;
            routetools::Diagnostics d;
            const routetools::gtfs::ImportedRoute r = routetools::gtfs::importRoute(feed, options, d);
            if (d.hasErrors()) continue;
            FUZZ_CHECK(r.rows.size() <= 301);
            FUZZ_CHECK(r.tickets >= 0 && r.tickets <= 30);
            for (const model::FareRow& row : r.rows)
                FUZZ_CHECK(row.TicketNumber >= 0 && row.TicketNumber <= 30);
            const QByteArray hy3 = model::Hy3Format::write(r.rows);
            FUZZ_CHECK(model::Hy3Format::parse(hy3, 301).complete == static_cast<int>(r.rows.size()));
        }
    } catch (const routetools::DataError&) {
    } catch (const platform::RuntimeError&) {
        // A name the fare file cannot hold is refused by its writer.
    }
    return 0;
}
