#pragma once
// Checks a route's announcement file (route number + "tp.csv") against its
// fare file: that the program can read every line, what the flags do, and that
// the announcements that step the display walk the route's stops.
#include "Diagnostics.h"
#include "model/Hy3Format.h"

#include <QByteArray>
#include <QString>
#include <vector>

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

// Whether this build has the program's announcement reader (the build defines
// ROUTETOOLS_HAVE_ANNOUNCEMENTS when the model has it).
bool announcementsAvailable();

} // namespace routetools
