/*
 * Works out where a route's readings file goes and what bytes it holds; writing it is left to the
 * caller.
 */
#include "Readings.h"

#include "Csv.h"

#include <QDir>
#include <QFileInfo>

namespace routetools {

QString readingsPath(const QString& hy3Path) {
    const QFileInfo fi(hy3Path);
    QString base = fi.fileName();
    if (base.endsWith(QLatin1String(".hy3"), Qt::CaseInsensitive)) base.chop(4);
    const QString name = base + QStringLiteral("yomi.csv");
    // QFileInfo reports "." for a bare name as well, so "12.hy3" gives "12yomi.csv", while a typed
    // "./" is kept.
    return fi.path() == QLatin1String(".") && !hy3Path.startsWith(QLatin1String("./"))
               ? name
               : QDir(fi.path()).filePath(name);
}

QByteArray readingsCsv(const Readings& readings) {
    QString text = QStringLiteral("# 表記,よみ\r\n");
    for (const auto& [written, reading] : readings)
        text += csvLine({written, reading}, true) + QStringLiteral("\r\n");
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace routetools
