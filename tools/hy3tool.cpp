// Route-data tool: converts between the fare data file (.hy3) and a plain
// UTF-8 CSV that a route-data author can edit in any spreadsheet.
//
//   hy3tool csv2hy3 route.csv 1.hy3    one line per stop: name,ticket,col1,...,col150
//                                      (missing columns are 0; lines starting with # are skipped)
//   hy3tool dump 1.hy3                 prints the file as the same CSV
#include "model/Hy3Format.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTextStream>
#include <cstdio>

namespace {

int fail(const QString& message) {
    std::fprintf(stderr, "hy3tool: %s\n", qPrintable(message));
    return 1;
}

int csvToHy3(const QString& in, const QString& out) {
    QFile f(in);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return fail(QStringLiteral("cannot read %1").arg(in));
    std::vector<model::FareRow> rows;
    int lineNo = 0;
    QTextStream s(&f);
    while (!s.atEnd()) {
        const QString line = s.readLine();
        ++lineNo;
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const QStringList fields = line.split(QLatin1Char(','));
        if (fields.size() > 152)
            return fail(QStringLiteral("%1:%2: more than 150 data columns").arg(in).arg(lineNo));
        model::FareRow row;
        row.Name = fields[0].trimmed();
        for (int i = 1; i < fields.size(); ++i) {
            bool ok = false;
            const int v = fields[i].trimmed().isEmpty() ? 0 : fields[i].trimmed().toInt(&ok);
            if (!fields[i].trimmed().isEmpty() && (!ok || v < -32768 || v > 32767))
                return fail(
                    QStringLiteral("%1:%2: column %3 is not a 16-bit number").arg(in).arg(lineNo).arg(i));
            if (i == 1)
                row.TicketNumber = static_cast<int16_t>(v);
            else
                row.Data[static_cast<size_t>(i - 2)] = static_cast<int16_t>(v);
        }
        rows.push_back(row);
    }
    if (rows.size() > 301)
        return fail(QStringLiteral("%1 stops: a route holds at most 301").arg(rows.size()));
    QFile o(out);
    if (!o.open(QIODevice::WriteOnly)) return fail(QStringLiteral("cannot write %1").arg(out));
    o.write(model::Hy3Format::write(rows));
    return 0;
}

int dump(const QString& in) {
    QFile f(in);
    if (!f.open(QIODevice::ReadOnly)) return fail(QStringLiteral("cannot read %1").arg(in));
    const QByteArray bytes = f.readAll();
    int16_t n = 0;
    model::Hy3Format::readCount(bytes, n);
    const model::Hy3Contents c = model::Hy3Format::parse(bytes, std::max<int>(n, 0));
    QTextStream out(stdout);
    out << "# " << n << " stops" << (c.truncated ? " (the file ends early)" : "") << "\n";
    for (const model::FareRow& row : c.records) {
        out << row.Name << "," << row.TicketNumber;
        int last = 149;
        while (last >= 0 && row.Data[static_cast<size_t>(last)] == 0)
            --last;
        for (int i = 0; i <= last; ++i)
            out << "," << row.Data[static_cast<size_t>(i)];
        out << "\n";
    }
    return c.truncated ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() == 4 && a[1] == QLatin1String("csv2hy3")) return csvToHy3(a[2], a[3]);
    if (a.size() == 3 && a[1] == QLatin1String("dump")) return dump(a[2]);
    std::fprintf(stderr, "usage: hy3tool csv2hy3 route.csv route.hy3 | hy3tool dump route.hy3\n");
    return 2;
}
