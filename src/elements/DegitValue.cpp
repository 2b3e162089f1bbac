/*
 * Decides whether a held value counts as a number and turns values into display text: isNumeric
 * passes texts to readNumber, and displayText passes numbers to numberText.
 */
#include "elements/DegitValue.h"

#include <cmath>

namespace elements {

bool DegitValue::readNumber(const QString& text, double* out) {
    const QString s = text.trimmed();
    qsizetype i = 0;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) ++i;
    int digits = 0, points = 0;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ++digits;
        else if (c == QLatin1Char('.') && points == 0)
            ++points;
        else
            return false;
    }
    // An empty text, a lone sign or a lone point gets this far without a digit; "-.5" has one and
    // passes.
    if (digits == 0) return false;
    if (out) {
        bool ok = false;
        QString plain = s;
        if (plain.endsWith(QLatin1Char('.'))) plain.chop(1);
        *out = plain.toDouble(&ok);
        if (!ok) *out = 0.0;
    }
    return true;
}

bool DegitValue::isNumeric(double* out) const {
    if (isNumber()) {
        if (out) *out = std::get<double>(v_);
        return true;
    }
    return isText() && readNumber(std::get<QString>(v_), out);
}

QString DegitValue::numberText(double number) {
    if (number == 0) return QStringLiteral("0"); // no "-0"
    // The bound keeps the cast well inside the range of long long, so 42.0 becomes exactly "42".
    if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 1e15)
        return QString::number(static_cast<long long>(number));
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 gives "0.3".
    return QString::number(number, 'g', 15);
}

QString DegitValue::displayText() const {
    if (isNumber()) return numberText(std::get<double>(v_));
    return text();
}

} // namespace elements
