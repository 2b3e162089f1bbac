/*
 * Turns the typed folder, route and section into a file path and a bounded section number, then
 * into a checked fare table. The text helpers refuse nothing: they fall back or clamp. loadRoute
 * reads the file into memory once, tests its count against the section, and passes the same bytes
 * to readRecords. An error from reading the file or its records leaves loadRoute as RouteRefused,
 * carrying the count once that is known.
 */
#include "model/RouteLoad.h"

#include "model/DataIo.h"
#include "platform/core/Files.h"

#include <QDir>

using platform::RuntimeError;
namespace err = platform::err;

namespace model {

QString completeFolder(const QString& folder) {
    if (folder.isEmpty()) return folder;
    QString f = folder;
    // Chopping one separator before adding one keeps a root folder intact: "/" becomes empty, then
    // "/" again.
    if (f.endsWith(QLatin1Char('/')) || f.endsWith(QLatin1Char('\\'))) f.chop(1);
    return f + QDir::separator();
}

long long numericValue(const QString& text) {
    long long v = 0;
    bool any = false;
    for (QChar ch : text.trimmed()) {
        // isDigit also accepts full-width digits, for which the subtraction below would give wrong
        // values. A sign ends the number too, so "-5" gives 0 and "12a3" gives 12.
        if (!ch.isDigit() || ch.unicode() > 0x7F) break;
        v = v * 10 + (ch.unicode() - u'0');
        any = true;
        if (v > 1000000000LL) break;
    }
    return any ? v : 0;
}

int16_t sectionFromText(const QString& text) {
    long long section = numericValue(text);
    if (section == 0) section = 1;
    // Clamped before the cast: 70000 becomes 300, where narrowing first would wrap it to 4464.
    if (section >= 301) section = 300;
    return static_cast<int16_t>(section);
}

QString routeKey(const QString& routeText) {
    // An empty entry yields "0", never an empty file name.
    return QString::number(numericValue(routeText));
}

QString fareFilePath(const QString& completedFolder, const QString& routeKey) {
    return completedFolder + routeKey + QStringLiteral(".hy3");
}

RouteRefused::RouteRefused(int number, QString message, std::optional<int16_t> count)
    : RuntimeError(number, message), message_(std::move(message)), count_(count) {}

LoadedRoute readRecords(const QByteArray& fileBytes) {
    int16_t n = 0;
    Hy3Format::readCount(fileBytes, n);
    // A file with more records than the table is refused before anything is
    // stored, so no row beyond 301 is ever written.
    if (n > DataIo::MaxRows) throw RuntimeError(err::SubscriptOutOfRange);
    Hy3Contents contents = Hy3Format::parse(fileBytes, n);
    if (contents.complete < n)
        throw RuntimeError(
            err::InputPastEnd,
            QStringLiteral("運賃データファイルが途中で終わっています（%1件のうち%2件しか読めません）。"
                           "\r\n  解決法：ファイルを作り直して下さい.")
                .arg(n)
                .arg(contents.complete));
    LoadedRoute route;
    route.count = n;
    route.rows = std::move(contents.records);
    // A negative count becomes zero rows; cast directly, it would be an enormous size.
    route.rows.resize(static_cast<size_t>(std::max<int>(n, 0)));
    return route;
}

LoadedRoute loadRoute(const QString& path, int16_t section) {
    QByteArray bytes;
    try {
        // A missing folder and a missing file both end here, with the file never opened.
        bytes = platform::readRegularFile(path, MaxFareFileBytes);
    } catch (const RuntimeError& e) {
        if (e.number() == err::FileNotFound)
            throw RouteRefused(e.number(), QStringLiteral("指定した系統のデータがありません..."),
                               std::nullopt);
        throw RouteRefused(e.number(), e.description(), std::nullopt);
    }

    int16_t n = 0;
    Hy3Format::readCount(bytes, n);
    if (n == 0)
        throw RouteRefused(0, QStringLiteral("指定した系統はデータの数が0(未登録)の可能性があります..."), n);
    // N - 1 in 16 bits: the smallest count has no predecessor.
    if (n == -32768) throw RouteRefused(err::Overflow, RuntimeError::describe(err::Overflow), n);
    // With 5 records, section 4 passes and section 5 is refused. Negative counts also end here for
    // any section of at least 1.
    if (n - 1 < section)
        throw RouteRefused(0,
                           QStringLiteral("指定した区間はデータの数よりも多いです...") +
                               QStringLiteral("\r\n") +
                               QStringLiteral("  解決法：正しい区間を入力して下さい."),
                           n);
    try {
        return readRecords(bytes);
    } catch (const RuntimeError& e) {
        throw RouteRefused(e.number(), e.description(), n);
    }
}

} // namespace model
