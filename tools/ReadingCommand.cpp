/*
 * Prints what the speech engine would say, for texts from the command line or for the records of
 * an announcement file. Both commands build an engine of their own and pass it through prepare()
 * before asking for a reading, because the names of the readings file have to be set first.
 * prepare() has three results: empty stops the command with status 1, true lets it run, and false
 * lets it print but still ends it with status 1. Readings go to standard output, messages to
 * standard error.
 */
#include "ReadingCommand.h"

#include "model/AnnouncementFile.h"
#include "model/ReadingsFile.h"
#include "platform/core/Files.h"
#include "platform/core/RuntimeError.h"
#include "routetools/Messages.h"
#include "sound/engine/SpeechEngine.h"

#include <QFileInfo>
#include <cstdio>
#include <optional>

namespace readingtool {

namespace {

void errLine(const QString& text) {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

// UTF-8 whatever the locale, unlike errLine(), which follows the locale.
void outLine(const QString& text) {
    std::fprintf(stdout, "%s\n", text.toUtf8().constData());
}

// The engine with the readings file's names, or nothing after a message.
std::optional<bool> prepare(sound::SpeechEngine& engine, const QString& readingsFile) {
    if (!engine.available()) {
        errLine(routetools::msg(QStringLiteral("reading.noEngine")));
        return std::nullopt;
    }
    // No readings file is no fault: the engine goes on with its own rules.
    if (readingsFile.isEmpty()) return true;
    if (!QFileInfo::exists(readingsFile)) {
        errLine(routetools::msg(QStringLiteral("reading.noFile")).arg(readingsFile));
        return std::nullopt;
    }
    const model::ReadingsFile f = model::ReadingsFile::load(readingsFile);
    // Problems are printed without stopping; the entries that were loaded are still used. A
    // problem that names the file already does not get the name twice.
    for (const QString& p : f.problems())
        errLine(p.startsWith(readingsFile) ? QStringLiteral("hy3tool: ") + p
                                           : QStringLiteral("hy3tool: %1: %2").arg(readingsFile, p));
    std::vector<std::pair<QString, QString>> readings;
    for (const model::ReadingEntry& e : f.entries())
        readings.emplace_back(e.text, e.reading);
    engine.setReadings(readings);
    return f.problems().isEmpty();
}

} // namespace

const QCommandLineOption& readingsOption() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const QCommandLineOption o(QStringList{QStringLiteral("readings")},
                                      routetools::msg(QStringLiteral("opt.readingsOption")),
                                      QStringLiteral("FILE"));
    return o;
}

int readingCommand(const QStringList& texts, const QString& readingsFile) {
    sound::SpeechEngine engine(nullptr);
    const std::optional<bool> ok = prepare(engine, readingsFile);
    if (!ok) return 1;
    for (const QString& t : texts)
        outLine(engine.reading(t));
    return *ok ? 0 : 1;
}

int printAnnouncementReadings(const QString& announcementFile, const QString& readingsFile) {
    sound::SpeechEngine engine(nullptr);
    const std::optional<bool> ok = prepare(engine, readingsFile);
    if (!ok) return 1;
    QByteArray bytes;
    try {
        bytes = platform::readRegularFile(announcementFile, model::MaxAnnouncementFileBytes);
    } catch (const platform::RuntimeError& e) {
        errLine(QStringLiteral("hy3tool: %1: %2").arg(announcementFile, e.description()));
        return 1;
    }
    const model::AnnouncementParse parsed = model::parseAnnouncements(bytes);
    // failedAt counts from 1, and 0 means that no record failed. With failedAt 4, last is 3 and
    // records 1 to 3 are printed.
    const std::size_t last =
        parsed.failedAt > 0 ? static_cast<std::size_t>(parsed.failedAt - 1) : parsed.records.size();
    for (std::size_t i = 0; i < last && i < parsed.records.size(); ++i)
        outLine(QStringLiteral("%1\t%2\t%3")
                    .arg(i + 1)
                    .arg(parsed.records[i].Text, engine.reading(parsed.records[i].Text)));
    return *ok ? 0 : 1;
}

} // namespace readingtool
