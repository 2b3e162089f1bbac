#pragma once
// The readings file that travels with a route: "<route>yomi.csv" beside the
// fare file, UTF-8 with a byte-order mark, one "表記,よみ" record a line, so the
// speech reads the route's names as their operator does.
#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

namespace routetools {

using Readings = std::vector<std::pair<QString, QString>>; // 表記, よみ

// "dir/12.hy3" → "dir/12yomi.csv"; a name without ".hy3" keeps its whole name.
QString readingsPath(const QString& hy3Path);

// The file's bytes: the byte-order mark, a comment line naming the columns, then the records.
QByteArray readingsCsv(const Readings& readings);

} // namespace routetools
