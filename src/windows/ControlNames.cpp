/*
 * Gives widgets the object names they are found by and the accessible names read out for them. The
 * accessible text is the caller's purpose if there is one, else the caption on show, else the
 * object name. The panel's controls must exist before they are named here, since null pointers are
 * skipped without an error.
 */
#include "windows/ControlNames.h"

#include "windows/DigitList.h"
#include "windows/Form1.h"

#include <QAbstractButton>
#include <QLabel>

namespace windows {

QString controlName(const QString& name, int index) {
    return index < 0 ? name : name + QStringLiteral("_") + QString::number(index);
}

QString captionOf(const QWidget* w) {
    QString text;
    if (auto* b = qobject_cast<const platform::ButtonControl*>(w))
        text = b->button()->text();
    else if (auto* b = qobject_cast<const QAbstractButton*>(w))
        text = b->text();
    else if (auto* f = qobject_cast<const platform::Frame*>(w))
        text = f->caption();
    else if (auto* l = qobject_cast<const QLabel*>(w))
        text = l->text();
    // Line breaks go without a space in their place, so "AB\nCD" reads "ABCD".
    return text.remove(QLatin1Char('\n')).trimmed();
}

void nameControl(QWidget* w, const QString& objectName, const QString& purpose) {
    if (!w) return;
    w->setObjectName(objectName);
    // A given purpose wins even over a visible caption; the caption is read only when purpose is
    // empty.
    const QString caption = purpose.isEmpty() ? captionOf(w) : purpose;
    w->setAccessibleName(caption.isEmpty() ? objectName : caption);
    // The drawn button inside a check box or option button is what is clicked.
    if (auto* b = qobject_cast<platform::ButtonControl*>(w)) {
        b->button()->setObjectName(objectName + QStringLiteral("_button"));
        // Copied from w, so w's own name has to be set first.
        b->button()->setAccessibleName(w->accessibleName());
    }
}

void namePanelControls(Form1& f) {
    nameControl(&f, QStringLiteral("Form1"), QStringLiteral("運賃表示器"));
    nameControls(f.Degit, QStringLiteral("Degit"), [](int i) {
        return i == 0 ? QStringLiteral("運賃セルのひな型") : QStringLiteral("運賃セル %1").arg(i);
    });
    nameControls(f.lblSeiriNum, QStringLiteral("lblSeiriNum"), [](int i) {
        return i == 0 ? QStringLiteral("整理券番号のひな型") : QStringLiteral("整理券番号 %1").arg(i);
    });
    nameControls(f.TimeDegit, QStringLiteral("TimeDegit"),
                 [](int i) { return i == 0 ? QStringLiteral("時計（時）") : QStringLiteral("時計（分）"); });
    nameControl(f.ChimeiCtl, QStringLiteral("ChimeiCtl"), QStringLiteral("停留所名"));
}

} // namespace windows
