/*
 * Builds each dialog on the stack, runs it modally and copies the user's choices into the caller's
 * variables only after the dialog has closed. Digit format, date and colour take their starting
 * state from the same references they later write to, and report 1 for accepted and 0 for
 * cancelled. The file and folder pickers hand over to Qt's static functions and return the chosen
 * path, with the file filters first rewritten by qtFilter.
 */
#include "platform/QtDialogs.h"

#include "platform/Colors.h"
#include "platform/Fonts.h"

#include <QCalendarWidget>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace platform {

// The three references supply the starting values and are written only after OK; a cancel returns
// 0 and leaves them as they were. The widgets made here without a parent become children of dlg
// once their layouts are installed, so they can still be read after exec() and go when dlg does.
int QtResourceDialogs::digitFormat(QWidget* owner, int16_t keta, int16_t& zeroMode, int16_t& shift,
                                   int16_t& fillZero) {
    QDialog dlg(owner);
    dlg.setWindowTitle(QStringLiteral("桁の表示形式"));
    auto* form = new QFormLayout;
    auto* zero = new QComboBox;
    zero->addItems({QStringLiteral("0 : 0と空欄は表示しない、-1はそのまま"),
                    QStringLiteral("1 : 0と空欄は「0」、-1はそのまま"),
                    QStringLiteral("2 : 0と空欄は表示しない、-1は「0」"),
                    QStringLiteral("3 : 0・空欄・-1はすべて「0」")});
    // The list position is the mode itself, so the entries must stay in the order 0 to 3. A stored
    // mode outside that range starts at 0.
    zero->setCurrentIndex(zeroMode >= 0 && zeroMode <= 3 ? zeroMode : 0);
    auto* sh = new QSpinBox;
    // At least one digit must remain beside the blanks: keta 3 allows a shift of 0 to 2, while the
    // zero fill below may cover all 3. The spin box clamps what it is given, so a stored shift of
    // 5 would show as 2 and be returned as 2 on OK.
    sh->setRange(0, keta > 0 ? keta - 1 : 0);
    sh->setValue(shift);
    auto* fz = new QSpinBox;
    fz->setRange(0, keta > 0 ? keta : 0);
    fz->setValue(fillZero);
    form->addRow(QStringLiteral("ゼロの表示："), zero);
    form->addRow(QStringLiteral("右側の空白桁数："), sh);
    form->addRow(QStringLiteral("ゼロ埋めの桁数（0で埋めない）："), fz);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    auto* v = new QVBoxLayout(&dlg);
    v->addWidget(new QLabel(QStringLiteral("%1桁の数字の表示形式を選んで下さい。").arg(keta)));
    v->addLayout(form);
    v->addWidget(buttons);
    if (dlg.exec() != QDialog::Accepted) return 0;
    zeroMode = static_cast<int16_t>(zero->currentIndex());
    shift = static_cast<int16_t>(sh->value());
    fillZero = static_cast<int16_t>(fz->value());
    return 1;
}

void QtResourceDialogs::versionText(QWidget* owner, const QString& text) {
    QDialog dlg(owner);
    dlg.setWindowTitle(QStringLiteral("バージョン情報"));
    auto* v = new QVBoxLayout(&dlg);
    // Works on a copy, as the caller's text is const.
    auto* box = new QPlainTextEdit(QString(text).replace("\r\n", "\n"));
    box->setReadOnly(true);
    // One typeface for the Japanese text and the version digits in it.
    box->setFont(makeFont(face::Gothic, 10));
    box->setMinimumSize(360, 140);
    v->addWidget(box);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    v->addWidget(buttons);
    dlg.exec();
}

// Returns 1 with date filled in, or 0 with date untouched.
int QtResourceDialogs::datePicker(QWidget* owner, DateRecord& date) {
    QDialog dlg(owner);
    dlg.setWindowTitle(QStringLiteral("日付の選択"));
    auto* v = new QVBoxLayout(&dlg);
    auto* cal = new QCalendarWidget;
    // Month and weekday names in Japanese, whatever the desktop's language.
    cal->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    QDate initial(date.year, date.month, date.day);
    // A record that is no real date, such as one of all zeros, leaves the calendar on its own
    // default selection.
    if (initial.isValid()) cal->setSelectedDate(initial);
    v->addWidget(cal);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    v->addWidget(buttons);
    if (dlg.exec() != QDialog::Accepted) return 0;
    QDate d = cal->selectedDate();
    // Reset first, so that fields not assigned below hold their defaults rather than leftovers of
    // the old value.
    date = DateRecord{};
    date.year = static_cast<int16_t>(d.year());
    date.month = static_cast<int16_t>(d.month());
    // Qt counts Monday as 1 up to Sunday as 7; the remainder turns Sunday into 0 and leaves the
    // other days alone.
    date.dayOfWeek = static_cast<int16_t>(d.dayOfWeek() % 7);
    date.day = static_cast<int16_t>(d.day());
    return 1;
}

int QtResourceDialogs::colourPicker(QWidget* owner, uint32_t& colour, uint32_t custom[17]) {
    // Qt offers 16 custom-colour slots; the 17th entry, which no slot shows,
    // stays as it was read.
    for (int i = 0; i < 16 && i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, toQColor(custom[i]));
    // The custom slots are global to QColorDialog, so they have to be loaded before this call and
    // read back after it.
    QColor c = QColorDialog::getColor(toQColor(colour), owner, QStringLiteral("色の設定"));
    for (int i = 0; i < 16 && i < QColorDialog::customCount(); ++i)
        custom[i] = fromQColor(QColorDialog::customColor(i));
    // An invalid colour means the dialog was cancelled. The custom colours have already been
    // copied back by then, so changes to them reach the caller even on a cancel, while colour
    // stays as it was.
    if (!c.isValid()) return 0;
    colour = fromQColor(c);
    return 1;
}

// Entries alternate between name and pattern. "Images\0*.bmp;*.jpg\0\0" splits into the name, the
// pattern and two empty parts, and yields "Images (*.bmp *.jpg)".
QString QtResourceDialogs::qtFilter(const QString& nulSeparated) {
    QStringList parts = nulSeparated.split(QChar(0));
    QStringList items;
    // Stepping in pairs while a partner exists drops a last name that has no pattern.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        // The closing double NUL splits into an empty pair; without this stop it would add a blank
        // filter.
        if (parts[i].isEmpty() && parts[i + 1].isEmpty()) break;
        const QString raw = parts[i + 1];
        const QString pattern = QString(raw).replace(';', ' ');
        // A name that already shows its pattern ("ビットマップ(*.bmp)") keeps it
        // once, in the spaced form Qt reads the patterns from.
        const QString shown = QStringLiteral("(") + raw + QStringLiteral(")");
        QString name = parts[i];
        // The comparison uses the raw pattern with its semicolons, since that is how the name
        // spells it: "Images(*.bmp;*.jpg)" becomes "Images(*.bmp *.jpg)".
        if (name.endsWith(shown))
            items << name.left(name.size() - shown.size()) + QStringLiteral("(") + pattern +
                         QStringLiteral(")");
        else
            items << QStringLiteral("%1 (%2)").arg(name, pattern);
    }
    return items.join(QStringLiteral(";;"));
}

// initialName may carry a folder, a file name or both. Cancelling gives an empty string.
QString QtResourceDialogs::openFile(QWidget* owner, const QString& filter, const QString& initialName,
                                    const QString& title) {
    return QFileDialog::getOpenFileName(owner, title, initialName, qtFilter(filter));
}

QString QtResourceDialogs::saveFile(QWidget* owner, const QString& filter, const QString& initialName,
                                    const QString& title) {
    return QFileDialog::getSaveFileName(owner, title, initialName, qtFilter(filter));
}

QString QtResourceDialogs::folder(QWidget* owner, const QString& title) {
    return QFileDialog::getExistingDirectory(owner, title);
}

} // namespace platform
