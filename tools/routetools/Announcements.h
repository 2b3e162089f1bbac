#pragma once
// Checks a route's announcement file (route number + "tp.csv") against its
// fare file: that the program can read every line, what the flags do, and that
// the announcements that step the display walk the route's stops.
#include "Diagnostics.h"
#include "model/Hy3Format.h"

#include <QByteArray>
#include <QString>
#include <vector>

#if __has_include("model/AnnouncementFile.h")
#define ROUTETOOLS_HAVE_ANNOUNCEMENTS 1
#endif

namespace routetools {

struct AnnouncementStep {
    int line = 0;
    int stop = 0; // the stop shown after this announcement, 1-based
    bool steps = false;
    QString text;
};

// 'section' is the stop the trip starts at (1 for the whole route). Findings go
// to diags; the walk, line by line, to 'walk' when given.
void checkAnnouncements(const QByteArray& announcementBytes, const QString& announcementFile,
                        const std::vector<model::FareRow>& rows, const QString& fareFile, int section,
                        Diagnostics& diags, std::vector<AnnouncementStep>* walk = nullptr);

// Whether this build has the program's announcement reader.
bool announcementsAvailable();

} // namespace routetools
