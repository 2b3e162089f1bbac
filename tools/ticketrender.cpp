// Ticket-plugin tool: checks a plugin and draws its ticket to a PNG, for the
// people who write plugins.
//
//   ticketrender plugin.4SP out.png [options]
//     --stop NAME  --ticket N  --route N  --row N  --company N
//     --date TEXT (mm-dd-yyyy or yyyy/mm/dd)  --time hh:mm:ss  --scale N
//
// A refused plugin prints the reason and exits with 1.
#include "preview/PluginHost.h"
#include "preview/TicketPainter.h"

#include <QGuiApplication>
#include <QImage>
#include <QStringList>
#include <cstdio>

int main(int argc, char** argv) {
    // The tool never shows a window.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: ticketrender plugin.4SP out.png [--stop NAME] [--ticket N] [--route N] "
                             "[--row N] [--company N] [--date TEXT] [--time TEXT] [--scale N]\n");
        return 2;
    }
    model::TicketValues v;
    v.stopName = QStringLiteral("市役所前");
    v.date = QStringLiteral("12-20-2026");
    v.time = QStringLiteral("09:05:00");
    v.route = 105;
    v.ticketNumber = 12;
    v.row = 12;
    v.company = 0;
    int scale = 1;
    for (qsizetype i = 3; i + 1 < args.size(); i += 2) {
        const QString& key = args[i];
        const QString& value = args[i + 1];
        if (key == QLatin1String("--stop"))
            v.stopName = value;
        else if (key == QLatin1String("--ticket"))
            v.ticketNumber = static_cast<int16_t>(value.toInt());
        else if (key == QLatin1String("--route"))
            v.route = value.toInt();
        else if (key == QLatin1String("--row"))
            v.row = static_cast<int16_t>(value.toInt());
        else if (key == QLatin1String("--company"))
            v.company = static_cast<int16_t>(value.toInt());
        else if (key == QLatin1String("--date"))
            v.date = value;
        else if (key == QLatin1String("--time"))
            v.time = value;
        else if (key == QLatin1String("--scale"))
            scale = std::clamp(value.toInt(), 1, 8);
        else {
            std::fprintf(stderr, "ticketrender: unknown option %s\n", qPrintable(key));
            return 2;
        }
    }
    const model::TicketPluginResult r = preview::loadTicketPlugin(args[1]);
    if (!r.ok()) {
        std::fprintf(stderr, "ticketrender: %s: %s\n", qPrintable(args[1]), qPrintable(r.error.text()));
        return 1;
    }
    QImage image = preview::renderTicket(*r.plugin, v);
    if (scale > 1) image = image.scaled(image.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (!image.save(args[2])) {
        std::fprintf(stderr, "ticketrender: cannot write %s\n", qPrintable(args[2]));
        return 1;
    }
    return 0;
}
