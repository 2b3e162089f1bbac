/*
 * Walks an announcement file record by record beside the rows of a fare file, keeping a simulated
 * display stop that moves on when a record's StepFlag is 1. Findings go into the Diagnostics
 * passed in, and one AnnouncementStep per readable record goes to walk when the caller gives one.
 * The checks on the file as a whole come first and can end the work before the walk starts.
 * Without ROUTETOOLS_HAVE_ANNOUNCEMENTS the check comes down to a single error, which
 * announcementsAvailable lets a caller foresee.
 */
#include "Announcements.h"

#include "Messages.h"
#include "Text.h"

#include <algorithm>

#ifdef ROUTETOOLS_HAVE_ANNOUNCEMENTS
#include "model/AnnouncementFile.h"
#endif

namespace routetools {

bool announcementsAvailable() {
#ifdef ROUTETOOLS_HAVE_ANNOUNCEMENTS
    return true;
#else
    return false;
#endif
}

void checkAnnouncements(const QByteArray& bytes, const QString& file, const std::vector<model::FareRow>& rows,
                        const QString& fareFile, int section, Diagnostics& diags,
                        std::vector<AnnouncementStep>* walk) {
#ifndef ROUTETOOLS_HAVE_ANNOUNCEMENTS
    (void)bytes, (void)rows, (void)fareFile, (void)section, (void)walk;
    diags.error(file, 0, 0, msg(QStringLiteral("ann.unsupported")));
#else
    // The program reads code page 932. A file saved as UTF-8 reads without a
    // failure but speaks garbled text, so it is worth saying.
    bool nonAscii = false;
    for (char c : bytes)
        nonAscii = nonAscii || static_cast<unsigned char>(c) >= 0x80;
    // Plain ASCII is valid UTF-8 as well, so validity alone would refuse a file that reads the
    // same in both encodings. A byte of 0x80 or more has to be present too.
    if (nonAscii && isValidUtf8(bytes.constData(), bytes.size())) {
        diags.error(file, 0, 0, msg(QStringLiteral("ann.utf8")));
        return;
    }
    const model::AnnouncementParse p = model::parseAnnouncements(bytes);
    if (p.records.empty()) {
        diags.error(file, 0, 0, msg(QStringLiteral("ann.empty")));
        return;
    }
    if (p.failedAt > 0) diags.error(file, p.failedAt, 0, msg(QStringLiteral("ann.unreadable")));
    const int n = static_cast<int>(rows.size());
    // The start is forced into 1..n: with 20 rows, section 0 starts at 1 and section 25 at 20. The
    // inner max keeps the upper bound from falling below the lower one when rows is empty, which
    // std::clamp does not allow.
    int stop = std::clamp(section, 1, std::max(n, 1));
    bool pastEnd = false;
    const int lines = p.failedAt > 0 ? p.failedAt - 1 : static_cast<int>(p.records.size());
    for (int i = 0; i < lines; ++i) {
        const model::AnnouncementRecord& r = p.records[static_cast<size_t>(i)];
        const int line = i + 1;
        if (r.Text.trimmed().isEmpty()) diags.warning(file, line, 1, msg(QStringLiteral("ann.emptyText")));
        if (r.StepFlag != 0 && r.StepFlag != 1)
            diags.warning(file, line, 2, msg(QStringLiteral("ann.noStep")).arg(r.StepFlag));
        if (r.SoundFlag < 0 || r.SoundFlag > 3)
            diags.warning(file, line, 3, msg(QStringLiteral("ann.noChime")).arg(r.SoundFlag));
        const bool steps = r.StepFlag == 1;
        if (steps) {
            // At the last stop there is nowhere left to step, so stop stays at n and pastEnd keeps
            // the warning to the first such record. With no rows, stop is 1 and n is 0, so this
            // branch is taken and the name check below does not index the empty list.
            if (stop >= n) {
                if (!pastEnd)
                    diags.warning(file, line, 2,
                                  msg(QStringLiteral("ann.pastEnd")).arg(n).arg(n).arg(fareFile));
                pastEnd = true;
            } else {
                ++stop;
            }
        }
        if (steps && !pastEnd) {
            // An announcement that names another stop than the one the display
            // steps to is most likely a line out of place.
            const QString& target = rows[static_cast<size_t>(stop - 1)].Name;
            if (!target.isEmpty() && !r.Text.contains(target)) {
                QString other;
                // The longest matching name is kept, because a short stop name can be part of a
                // longer one. A text that names no known stop gives no warning.
                for (const model::FareRow& row : rows)
                    if (!row.Name.isEmpty() && row.Name.size() > other.size() && r.Text.contains(row.Name))
                        other = row.Name;
                if (!other.isEmpty())
                    diags.warning(file, line, 1,
                                  msg(QStringLiteral("ann.otherStop")).arg(other).arg(stop).arg(target));
            }
        }
        if (walk) walk->push_back({line, stop, steps, r.Text});
    }
    // A walk cut short by an unreadable line says nothing about missing steps, so this needs a
    // full read. stop < n also means that rows is not empty and the index is in range.
    if (p.failedAt == 0 && stop < n)
        diags.warning(file, 0, 0,
                      msg(QStringLiteral("ann.shortWalk"))
                          .arg(stop)
                          .arg(rows[static_cast<size_t>(stop - 1)].Name)
                          .arg(n));
#endif
}

} // namespace routetools
