/*
 * Formats a finding as the one line a user reads and answers how many findings of a kind were
 * added.
 */
#include "Diagnostics.h"

#include "Messages.h"

namespace routetools {

QString Diagnostic::text() const {
    QString where = file;
    if (!file.isEmpty() && line > 0) {
        where += QStringLiteral(":%1").arg(line);
        if (column > 0) where += QStringLiteral(":%1").arg(column);
    }
    // Indexed by Kind, so the order must stay that of the enum.
    static const char* const kinds[] = {"kind.error", "kind.warning", "kind.note"};
    QString out;
    if (!where.isEmpty()) out = where + QStringLiteral(": ");
    return out + msg(QLatin1String(kinds[kind])) + QStringLiteral(": ") + message;
}

bool Diagnostics::hasErrors() const {
    return count(Diagnostic::Error) > 0;
}

// add() counts a finding before it applies Limit, so an error that was not kept still makes
// hasErrors true.
int Diagnostics::count(Diagnostic::Kind kind) const {
    return static_cast<int>(counts_[kind]);
}

} // namespace routetools
