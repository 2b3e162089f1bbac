#pragma once
// What an import told the user, for the route tools' tests: all of it as the
// text the tool prints, or the first message of a kind that says something.
#include "routetools/Diagnostics.h"

#include <QString>

namespace tools_test {

inline QString all(const routetools::Diagnostics& diags) {
    QString s;
    for (const routetools::Diagnostic& d : diags.items())
        s += d.text() + u'\n';
    return s;
}

inline const routetools::Diagnostic* find(const routetools::Diagnostics& diags,
                                          routetools::Diagnostic::Kind kind, const QString& text) {
    for (const routetools::Diagnostic& d : diags.items())
        if (d.kind == kind && d.message.contains(text)) return &d;
    return nullptr;
}

} // namespace tools_test
