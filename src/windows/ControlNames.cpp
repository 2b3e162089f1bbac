#include "windows/ControlNames.h"

#include "windows/DigitList.h"
#include "windows/Form1.h"
#include "windows/frmCtl.h"
#include "windows/frmOption.h"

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
    return text.remove(QLatin1Char('\n')).trimmed();
}

void nameControl(QWidget* w, const QString& objectName, const QString& purpose) {
    if (!w) return;
    w->setObjectName(objectName);
    const QString caption = purpose.isEmpty() ? captionOf(w) : purpose;
    w->setAccessibleName(caption.isEmpty() ? objectName : caption);
    // The drawn button inside a check box or option button is what is clicked.
    if (auto* b = qobject_cast<platform::ButtonControl*>(w)) {
        b->button()->setObjectName(objectName + QStringLiteral("_button"));
        b->button()->setAccessibleName(w->accessibleName());
    }
}

void nameOptionControls(frmOption& o) {
    nameControl(&o, QStringLiteral("frmOption"), QStringLiteral("オプション"));

    nameControl(o.chkUseSeiriPrev, QStringLiteral("chkUseSeiriPrev"));
    nameControl(o.Frame10, QStringLiteral("Frame10"));
    nameControl(o.Label2, QStringLiteral("Label2"));
    nameControl(o.txtSeiriPlgDir, QStringLiteral("txtSeiriPlgDir"), QStringLiteral("整理券プラグイン"));
    nameControl(o.Command1, QStringLiteral("Command1"), QStringLiteral("プラグインの選択"));
    nameControl(o.Command11, QStringLiteral("Command11"), QStringLiteral("プラグインの指定を解除"));
    nameControl(o.Label11, QStringLiteral("Label11"));
    nameControl(o.List1, QStringLiteral("List1"), QStringLiteral("プラグインの機能"));
    nameControl(o.Label13, QStringLiteral("Label13"));
    nameControl(o.txtPlginComment, QStringLiteral("txtPlginComment"), QStringLiteral("プラグインの説明"));
    nameControl(o.Frame7, QStringLiteral("Frame7"));
    nameControls(o.Option4, QStringLiteral("Option4"));
    nameControl(o.Label14, QStringLiteral("Label14"));
    nameControl(o.Label10, QStringLiteral("Label10"), QStringLiteral("固定する日付"));
    nameControl(o.Command7, QStringLiteral("Command7"), QStringLiteral("日付の選択"));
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
